// What a photo of the finished look is called: one file per photo, named by date, time and animal.
#pragma once

#include <ctime>
#include <string>

namespace host {

// "2026-12-24 18-05-09 camel.png" for that local time and animal.
std::string photoFileName(const std::tm& when, const std::string& animal);

}  // namespace host
