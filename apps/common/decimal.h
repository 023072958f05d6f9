// Numbers as a user types them on a command line or in a script.
#pragma once

#include <optional>
#include <string>

namespace app {

// A finite decimal number, as std::from_chars reads it: no sign "+", no spaces, no
// hexadecimal. (The browser build's C++ library has no floating from_chars.)
std::optional<double> decimal(const std::string& text);

}  // namespace app
