// Where the photos of the finished look go and what they are called: the desktop's pictures
// folder (XDG_PICTURES_DIR of the user's user-dirs.dirs, else ~/Pictures) with a "Furbish"
// folder in it, and one file per photo named by date, time and animal.
#pragma once

#include <ctime>
#include <string>

namespace window {

// "<pictures>/Furbish", read from the environment and the user's folder settings.
std::string defaultPhotoFolder();

// "2026-12-24 18-05-09 camel.png" for that local time and animal.
std::string photoFileName(const std::tm& when, const std::string& animal);

}  // namespace window
