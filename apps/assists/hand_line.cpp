/*
 * Turns a change of the helping hand into one event line, adding the move's details only when the
 * hand appeared.
 */
#include "hand_line.h"

namespace assist {

void tellHand(eng::headless::EventLog& log, HelpingHand::Change change, const Move& move) {
    using Change = HelpingHand::Change;
    if (change == Change::None) return;
    auto j = log.begin("hand").key("shown").boolean(change == Change::Appeared);
    if (change == Change::Appeared) {
        j.key("target").str(move.target).key("x").num(move.press.x).key("y").num(move.press.y);
        // Zero for a tap, whose path is empty.
        j.key("stroke").integer(static_cast<long long>(move.path.size()));
    }
    log.emit();
}

}  // namespace assist
