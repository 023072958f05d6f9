// Text measured without fonts (see estimateTextSize).
#pragma once

#include <string>

#include "engine/text_label.h"

namespace eng::headless {

class EstimatedText : public TextMeasurer {
public:
    Size measure(const TextStyle& style, const std::string& text) override { return estimateTextSize(style, text); }
};

}  // namespace eng::headless
