// Menus, panels, buttons, coins, tools and backgrounds.
#pragma once

#include <string>

namespace gen {

void writeUi(const std::string& dir);

}  // namespace gen
