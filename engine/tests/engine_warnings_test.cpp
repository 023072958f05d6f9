// The warning sink: one line per warning on stderr, once per key, taken by a capture in tests.
#include <gtest/gtest.h>

#include "engine/emitter.h"
#include "engine/engine.h"
#include "engine/picture.h"
#include "engine/texture_cache.h"
#include "engine/warnings.h"
#include "test_support.h"

using namespace eng;

namespace {

TEST(Warnings, ALineOnStderrOncePerKey) {
    testing::internal::CaptureStderr();
    warn("plain");
    // The key alone decides, not the text: "second" is new but its key is not. Seen keys outlast a
    // test, so these need names no other test uses.
    EXPECT_TRUE(warnOnce("sink-test key", "first"));
    EXPECT_FALSE(warnOnce("sink-test key", "second"));
    EXPECT_TRUE(warnOnce("sink-test other", "third"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: plain\nwarning: first\nwarning: third\n");
}

TEST(Warnings, ACaptureTakesTheLinesAndEveryKeyWarnsAgainInIt) {
    // Makes the key known to the process before stderr is captured, so this line stays out of the
    // text compared at the end.
    warnOnce("sink-test seen", "before");
    testing::internal::CaptureStderr();
    {
        WarningCapture outer;
        warnOnce("sink-test seen", "in the outer capture");
        {
            WarningCapture inner;
            warn("in the inner capture");
            // The innermost capture takes the line, and the outer one does not get it, as its own
            // check below shows.
            EXPECT_EQ(inner.lines(), std::vector<std::string>{"in the inner capture"});
        }
        warnOnce("sink-test seen", "again");  // once per capture
        EXPECT_EQ(outer.lines(), (std::vector<std::string>{"in the outer capture"}));
    }
    // Silent because the captures kept their own record of keys and left that of the process as it
    // was.
    warnOnce("sink-test seen", "after");  // the process had seen the key before the captures
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Warnings, AnEnginesCallbackTakesWhatIsReportedDuringItsCallsEachKeyOnce) {
    using Kept = std::vector<std::pair<Notice, std::string>>;
    // Declared before the engines, so they outlive them: the callbacks hold references to these
    // two lists.
    Kept first, second;
    auto keep = [](Kept& into) { return [&into](Notice kind, std::string_view text) { into.emplace_back(kind, text); }; };
    Engine one({.onWarning = keep(first)});
    Engine other({.onWarning = keep(second)});
    Engine plain;  // no callback: lines on stderr
    testing::internal::CaptureStderr();
    warn("outside every call");
    {
        const EngineScope scope(one);
        warn("plain");
        note("noted");
        warnOnce("sink-test engine key", "once");
        warnOnce("sink-test engine key", "twice");
        {
            const EngineScope inner(other);
            // Each engine remembers its own keys, so the one already used up in the first still
            // warns here.
            warnOnce("sink-test engine key", "in the other engine");
        }
        // The end of the inner scope must hand reporting back to the first engine's callback.
        warn("back in the first");
    }
    {
        const EngineScope scope(plain);
        note("on stderr");
    }
    // Without a callback, or with no engine bound, the line goes to stderr with its kind in front.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: outside every call\nnote: on stderr\n");
    EXPECT_EQ(first, (Kept{{Notice::Warning, "plain"}, {Notice::Note, "noted"}, {Notice::Warning, "once"},
                           {Notice::Warning, "back in the first"}}));
    EXPECT_EQ(second, (Kept{{Notice::Warning, "in the other engine"}}));
}

TEST(Warnings, AMissingPictureWarnsOnceAndAMissingParticleDefinitionToo) {
    WarningCapture warnings;
    test::BareEngine e;
    e.scene().add(Picture::make("nowhere.png"));
    e.scene().add(Picture::make("nowhere.png"));
    e.scene().add(Emitter::make("nowhere.plist"));
    e.scene().add(Emitter::make("nowhere.plist"));
    EXPECT_EQ(warnings.count("picture \"nowhere.png\" could not be loaded; drawing a placeholder"), 1);
    EXPECT_EQ(warnings.count("particle definition \"nowhere.plist\" could not be loaded; using a plain sparkle"), 1);
    // Four missing files asked for, two names, two lines: the total also shows that nothing else
    // warned.
    EXPECT_EQ(warnings.lines().size(), 2u);
}

}  // namespace
