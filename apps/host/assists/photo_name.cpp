/*
 * Builds a name that sorts by time, since the stamp starts with the year.
 */
#include "photo_name.h"

namespace host {

std::string photoFileName(const std::tm& when, const std::string& animal) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &when);
    return std::string(stamp) + " " + animal + ".png";
}

}  // namespace host
