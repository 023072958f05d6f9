/*
 * Parses with strtod, but first refuses the spellings it would accept beyond plain decimals.
 */
#include "decimal.h"

#include <cmath>
#include <cstdlib>

namespace app {

std::optional<double> decimal(const std::string& text) {
    if (text.empty() || text.find_first_of("+xX \t\n\r\f\v") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Refuses trailing characters, "inf", "nan" and overflow such as "1e999".
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace app
