// The game in a browser page: the window's services on the SDL backend (drawing through
// WebGL or the software renderer, text, pictures, sound), the platform panels, the settings
// store in a folder kept in IndexedDB, and the frame loop on the browser's animation frames.
//
// Played live, the loop runs fixed steps of 1/60 s against the wall clock, as the window does.
// With a runner script from the page, each animation frame runs `speed` steps on the frame
// clock, so a whole game takes seconds and every run is the same; the game can be held still
// at given game times (for pictures) and let go from the page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "script.h"

namespace web {

struct PageOptions {
    std::string dataDir = "/assets";
    std::string savedFolder = "/saved";
    std::string start;                      // a scene to run in place of the splash
    std::vector<sim::Command> script;       // empty: played live
    int speed = 1;                          // steps per animation frame of a scripted run
    std::vector<double> holds;              // game seconds at which a scripted run holds still
    bool parentalGate = true;
};

// Opens the saved folder, then starts the game and its loop; returns at once. Problems are
// printed, and the page is told through its state.
void startGame(PageOptions options);

// The page's calls: plays more of a script from now on (at `speed`), and lets a hold go.
bool playScript(const std::string& text, int speed, std::string& error);
void releaseHold();
// Writes the frame figures (FURBISH_STATS); false when there is nothing to write.
bool writeFrameStats();

}  // namespace web
