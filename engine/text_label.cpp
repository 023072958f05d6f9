/*
 * Sizes a label's node from its text at construction and again whenever the text really changes.
 */
#include "engine/text_label.h"

#include "engine/engine.h"

namespace eng {

Size estimateTextSize(const TextStyle& style, const std::string& text) {
    size_t glyphs = 0;
    // Skips UTF-8 continuation bytes, so a two-byte "é" counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++glyphs;
    // Always one line high; a newline just counts as another glyph.
    return {0.6f * style.size * static_cast<float>(glyphs), 1.25f * style.size};
}

TextLabel::TextLabel(std::string text, TextStyle style) : text_(std::move(text)), style_(std::move(style)) {
    setTint(style_.color);
    measure();
}

void TextLabel::setText(std::string text) {
    // Equal text costs no measuring and keeps the revision.
    if (text == text_) return;
    text_ = std::move(text);
    ++revision_;
    measure();
}

void TextLabel::measure() { setContentSize(engine().textMeasurer().measure(style_, text_)); }

}  // namespace eng
