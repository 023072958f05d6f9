// Fonts for text labels through SDL_ttf, opened once per file and size.
//
// A style's font is a file in the data folder. A name that is not such a file (a system font
// such as "Arial") is looked up in the data folder's "fonts.map", lines of
// `Name = file` (a file in the data folder, or an absolute path; `#` starts a comment), and
// otherwise falls back to a free font installed with the system.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/text_label.h"

typedef struct _TTF_Font TTF_Font;

namespace eng::sdl {

inline constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kSystemFontMap = "fonts.map";

class FontBook {
public:
    explicit FontBook(std::string dataDir);
    ~FontBook();
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;

    // The font file that `name` stands for.
    std::string resolve(const std::string& name);
    // The opened font, or null when not even the fallback opens.
    TTF_Font* font(const std::string& name, float size);

private:
    void readSystemFontMap();
    void warnOnce(const std::string& name, const std::string& what);

    std::string dataDir_;
    std::map<std::string, std::string> systemFonts_;
    std::map<std::string, std::string> resolved_;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
};

// Measures labels with the fonts they are drawn in.
class SdlTextMeasurer : public TextMeasurer {
public:
    explicit SdlTextMeasurer(FontBook& fonts) : fonts_(fonts) {}
    Size measure(const TextStyle& style, const std::string& text) override;

private:
    FontBook& fonts_;
};

}  // namespace eng::sdl
