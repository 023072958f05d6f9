// Dress-up items: worn pictures, thumbnails and category buttons.
#pragma once

#include <string>

namespace gen {

void writeItems(const std::string& dir);

}  // namespace gen
