// furbish-sim --export FILE and --import FILE: the progress of the store named by --settings,
// saved to a progress file or loaded back from one.
#pragma once

#include "command_line.h"

namespace sim {

// Does the one transfer the command line asks for and gives the exit status: 0 when done,
// 2 with one line for a bad argument, path or file (nothing changed), 3 when the imported
// progress is held in memory and could not reach the store.
int transferProgress(const CommandLine& line);

}  // namespace sim
