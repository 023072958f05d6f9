// The animal index (1 camel … 6 sheep), its name words, per-animal tables, and the registry
// of saved keys.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace animals {

enum Index : int { kCamel = 1, kCat, kGoat, kHorse, kLion, kSheep };
inline constexpr int kCount = 6;
inline constexpr std::array<std::string_view, kCount> kNameWords = {"camel", "cat", "goat", "horse", "lion", "sheep"};

// One row per animal, read by animal index (1 camel … 6 sheep).
template <class T>
struct PerAnimal {
    std::array<T, kCount> rows;
    constexpr const T& operator[](int index) const { return rows[static_cast<std::size_t>(index - 1)]; }
};

// "level" holds the index minus 1. A value outside 0–5 (never written by the game) is read
// as the camel, as if the key had never been written.
inline int indexFromLevel(int level) { return level >= 0 && level < kCount ? level + 1 : kCamel; }

inline std::string nameWord(int index) { return std::string(kNameWords[static_cast<std::size_t>(index >= 1 && index <= kCount ? index - 1 : 0)]); }

// The animal's own pictures: "p1_chr_" + index + suffix, in every stage.
inline std::string pictureFile(int index, std::string_view suffix) {
    return "p1_chr_" + std::to_string(index) + std::string(suffix);
}

}  // namespace animals

// Saved settings keys.
namespace keys {
inline constexpr const char* kLevel = "level";
inline constexpr const char* kPart = "part";
inline constexpr const char* kCheck[3] = {"p5_check1", "p5_check2", "p5_check3"};
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kPendingCoins = "COINS";
inline constexpr const char* kVideoWatched = "Video_Watched";
}  // namespace keys
