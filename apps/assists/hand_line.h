// The "hand" event line: the helping hand appeared (with the move it shows) or went. The
// headless runner and the host print the same line.
#pragma once

#include "engine/backends/headless/event_log.h"
#include "helping_hand.h"

namespace assist {

// Emits the line for `change` into `log` at its current time (nothing for Change::None).
void tellHand(eng::headless::EventLog& log, HelpingHand::Change change, const Move& move);

}  // namespace assist
