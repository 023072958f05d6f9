// A line of text in a font file (or a named system font), measured by the backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/node.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    std::string font = "Arial";  // a font file in the data folder, or a system font name
    float size = 24;
    Color color = kBlack;
    TextAlign align = TextAlign::Center;
};

class TextLabel : public Node {
public:
    TextLabel(std::string text, TextStyle style);
    static std::unique_ptr<TextLabel> make(std::string text, TextStyle style) {
        return std::make_unique<TextLabel>(std::move(text), std::move(style));
    }
    const char* kind() const override { return "label"; }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const TextStyle& style() const { return style_; }
    // Bumped on every change of text, so a backend renders the text again only then.
    std::uint32_t revision() const { return revision_; }

private:
    void measure();
    std::string text_;
    TextStyle style_;
    std::uint32_t revision_ = 0;
};

// Measures text in a backend's fonts.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual Size measure(const TextStyle& style, const std::string& text) = 0;
};

// The size of text without its font: each character 0.6 of the font size wide, lines 1.25
// high (a run without fonts, or a font that cannot be read).
Size estimateTextSize(const TextStyle& style, const std::string& text);

}  // namespace eng
