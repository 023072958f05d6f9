// The runner's record read back: every JSON line parsed into an event, and what an event must
// be to match (its kind and the values of its fields), so that tests ask for events by field
// rather than by pieces of text.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {

using Fields = std::map<std::string, std::string>;

struct Event {
    double t = 0;
    std::string ev;
    // Every field as written, "t" and "ev" too: text without its quotes (and unescaped);
    // numbers, booleans and arrays as they stand.
    Fields fields;
    // The nodes of a "tree" event, each as its fields.
    std::vector<Fields> nodes;

    // The field's value; empty when the event has no such field.
    const std::string& operator[](const std::string& key) const;
};

// For test failures: the event's fields.
void PrintTo(const Event& e, std::ostream* os);

// The events of a record, one a line; a line that is not an event object is passed over.
std::vector<Event> parseEvents(std::string_view record);

// What an event must be. An empty kind matches every kind; a value ending in '*' matches
// every value that starts with what comes before it. With `node`, some node of a tree holds
// those values.
struct Match {
    std::string ev;
    std::vector<std::pair<std::string, std::string>> fields = {};
    std::vector<std::pair<std::string, std::string>> node = {};

    bool operator()(const Event& e) const;
};

// The matches the tests use most.
Match effect(const std::string& file);  // a sound effect played
Match loop(const std::string& file);    // one started looping
Match command(const std::string& text);  // a command string sent to the bridge
Match sceneChange(const std::string& op, const std::string& scene = "*", const std::string& fade = "*");
Match saved(const std::string& key, const std::string& value = "*");  // a settings write

}  // namespace test
