// Where the window keeps the photos of the finished look: the desktop's pictures folder
// (XDG_PICTURES_DIR of the user's user-dirs.dirs, else ~/Pictures) with a "Furbish" folder in it.
#pragma once

#include <string>

namespace window {

// "<pictures>/Furbish", read from the environment and the user's folder settings.
std::string defaultPhotoFolder();

}  // namespace window
