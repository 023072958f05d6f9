// The animal index (1 camel … 6 sheep), its name words, and the registry of saved keys.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace animals {

inline constexpr int kCount = 6;
inline constexpr std::array<std::string_view, kCount + 1> kNameWords = {"", "camel", "cat", "goat", "horse", "lion", "sheep"};

// "level" holds the index minus 1. A value outside 0–5 (never written by the game) is read
// as the camel, as if the key had never been written.
inline int indexFromLevel(int level) { return level >= 0 && level < kCount ? level + 1 : 1; }

inline std::string nameWord(int index) { return std::string(kNameWords[index >= 1 && index <= kCount ? index : 1]); }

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
