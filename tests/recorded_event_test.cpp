// The record read back: lines parsed into events, and matches by kind and field.
#include <gtest/gtest.h>

#include "recorded_event.h"

namespace {

// Four lines give three events, because the second does not start an object; the last needs no
// line end. The comma and escaped quotes in the first text, and the commas in "tint", must not
// split a field.
TEST(RecordedEvents, LinesParseIntoKindTimeAndFields) {
    const auto events = test::parseEvents(
        R"({"t":1.500,"ev":"command","text":"say \"hi\", then go"})" "\n"
        "not an event\n"
        R"({"t":2.000,"ev":"tree","scene":"Home","nodes":[{"id":1,"kind":"label","text":"0","tint":[0,0,0]},{"id":2,"file":"a.png"}]})" "\n"
        R"({"t":3.250,"ev":"set","key":"coin","value":-10})");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_DOUBLE_EQ(events[0].t, 1.5);
    EXPECT_EQ(events[0].ev, "command");
    EXPECT_EQ(events[0]["text"], "say \"hi\", then go");
    EXPECT_EQ(events[0]["missing"], "");
    ASSERT_EQ(events[1].nodes.size(), 2u);
    EXPECT_EQ(events[1].nodes[0].at("tint"), "[0,0,0]");
    EXPECT_EQ(events[1].nodes[1].at("file"), "a.png");
    EXPECT_EQ(events[2]["value"], "-10");
    // The field keeps its spelling, trailing zero included, while Event::t holds the number.
    EXPECT_EQ(events[2]["t"], "3.250");
}

TEST(RecordedEvents, AMatchAsksForKindFieldsAndNodes) {
    const auto events = test::parseEvents(
        R"({"t":0.100,"ev":"effect","file":"m_camel_2.mp3","loop":false})" "\n"
        R"({"t":0.200,"ev":"music-stop"})" "\n"
        R"({"t":0.300,"ev":"tree","scene":"Home","nodes":[{"id":1,"kind":"label","text":"0"}]})");
    struct Case {
        test::Match match;
        // One flag per event, in the order of the record.
        std::vector<bool> hits;
    };
    // Without a star the whole value must be equal, so "m_camel_" hits nothing. The loop match
    // fails on the first event because its field is "false". The last case leaves the kind open
    // and finds the tree by its scene alone.
    const Case cases[] = {
        {test::effect("m_camel_2.mp3"), {true, false, false}},
        {test::effect("m_camel_*"), {true, false, false}},
        {test::effect("m_camel_"), {false, false, false}},
        {test::loop("m_camel_2.mp3"), {false, false, false}},
        {{"music*"}, {false, true, false}},
        {{""}, {true, true, true}},
        {{"tree", {}, {{"kind", "label"}, {"text", "0"}}}, {false, false, true}},
        {{"tree", {}, {{"kind", "label"}, {"text", "1"}}}, {false, false, false}},
        {{"", {{"scene", "Home"}}}, {false, false, true}},
    };
    for (size_t c = 0; c < std::size(cases); ++c)
        for (size_t e = 0; e < events.size(); ++e) EXPECT_EQ(cases[c].match(events[e]), cases[c].hits[e]) << "case " << c << ", event " << e;
}

}  // namespace
