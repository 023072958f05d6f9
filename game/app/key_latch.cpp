/*
 * Refuses further presses until a delayed action on the owner, which captures this latch, clears
 * the flag.
 */
#include "key_latch.h"

bool KeyLatch::pass(eng::Node& owner, double seconds) {
    if (held_) return false;
    held_ = true;
    owner.run(eng::sequence(eng::delay(seconds), eng::call([this] { held_ = false; })));
    return true;
}
