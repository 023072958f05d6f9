// The command line of the window front end.
#pragma once

#include <string>
#include <vector>

#include "expected.h"
#include "launch_options.h"

namespace window {

struct Screenshot {
    double seconds = 0;  // on the game clock
    std::string file;
};

struct Options : app::LaunchOptions {
    bool fullscreen = false;
    bool parentalGate = true;
    double adLoadDelay = 1.0;  // seconds from a cache request to a loaded house ad
    int width = 1096;
    int height = 640;
    std::vector<Screenshot> screenshots;
    bool assists = true;      // the helping hand, the photo, the panel guard, the gate's ring, the pause cover
    bool photos = true;
    std::string photoFolder;  // empty: the desktop's pictures folder
    bool keepAspect = false;  // letterbox bars in place of stretching along each axis
    // Scripted runs end by themselves and may run without a display.
    bool scripted() const { return !scriptPath.empty() || !screenshots.empty(); }
};

extern const char* const kUsage;

// Reads the arguments after the program name; the error names the first bad one.
app::Expected<Options> parseOptions(const std::vector<std::string>& args);

}  // namespace window
