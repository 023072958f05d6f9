/*
 * Turns the runner's text record into events and checks events against wanted values. parseEvents
 * cuts the record at line ends and gives each line its own Reader, whose cursor moves forward
 * through one JSON object and fills a map of strings. Only a "tree" event has a nested value read
 * a second time, by nodesOf, to give its nodes. Match compares those same strings, so a number
 * matches by its spelling: 1.0 and 1.00 differ.
 */
#include "recorded_event.h"

#include <cstdlib>

namespace test {

namespace {

// A reader of the flat JSON objects the runner writes; arrays and objects inside stay text,
// except a tree's list of nodes.
struct Reader {
    std::string_view s;
    // A failed read leaves the cursor where it stopped, so callers give up on the object instead
    // of trying another form.
    size_t i = 0;

    void skipSpace() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    bool eat(char c) {
        skipSpace();
        if (i >= s.size() || s[i] != c) return false;
        ++i;
        return true;
    }
    bool string(std::string& out) {
        if (!eat('"')) return false;
        out.clear();
        while (i < s.size() && s[i] != '"') {
            if (s[i] == '\\' && i + 1 < s.size()) {
                const char c = s[++i];
                out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
            } else {
                out += s[i];
            }
            ++i;
        }
        return eat('"');
    }
    // A number, a boolean, null, or an array or object kept as written.
    bool raw(std::string& out) {
        skipSpace();
        const size_t start = i;
        int depth = 0;
        bool inText = false;
        for (; i < s.size(); ++i) {
            const char c = s[i];
            // Brackets and commas inside quoted text must not count, and the character after a
            // backslash is skipped so that an escaped quote does not end the text.
            if (inText) {
                if (c == '\\') ++i;
                else if (c == '"') inText = false;
                continue;
            }
            if (c == '"') inText = true;
            else if (c == '[' || c == '{') ++depth;
            else if (c == ']' || c == '}') {
                // This bracket belongs to the enclosing object; it is left unread for object() to
                // eat.
                if (depth == 0) break;
                --depth;
            } else if (c == ',' && depth == 0) break;
        }
        out = std::string(s.substr(start, i - start));
        return !out.empty();
    }
    bool value(std::string& out) {
        skipSpace();
        return i < s.size() && s[i] == '"' ? string(out) : raw(out);
    }
    bool object(Fields& out) {
        if (!eat('{')) return false;
        if (eat('}')) return true;
        do {
            std::string key, val;
            if (!string(key) || !eat(':') || !value(val)) return false;
            // A key given twice keeps its last value.
            out[key] = val;
        } while (eat(','));
        return eat('}');
    }
};

std::vector<Fields> nodesOf(const std::string& list) {
    std::vector<Fields> nodes;
    Reader r{list};
    if (!r.eat('[') || r.eat(']')) return nodes;
    do {
        Fields node;
        // A broken node ends the list, but the nodes read before it are kept.
        if (!r.object(node)) break;
        nodes.push_back(std::move(node));
    } while (r.eat(','));
    return nodes;
}

bool holds(const Fields& fields, const std::vector<std::pair<std::string, std::string>>& wanted) {
    for (const auto& [key, want] : wanted) {
        const auto it = fields.find(key);
        if (it == fields.end()) return false;
        const bool prefix = !want.empty() && want.back() == '*';
        // rfind from position 0 can match only at the start, so "m_camel_*" tests the first eight
        // characters; a lone "*" accepts any value, though the field must exist.
        if (prefix ? it->second.rfind(want.substr(0, want.size() - 1), 0) != 0 : it->second != want) return false;
    }
    return true;
}

}  // namespace

const std::string& Event::operator[](const std::string& key) const {
    // Static, so the reference returned for a missing field stays valid after the call.
    static const std::string none;
    const auto it = fields.find(key);
    return it == fields.end() ? none : it->second;
}

void PrintTo(const Event& e, std::ostream* os) {
    for (const auto& [key, value] : e.fields) *os << key << "=" << value << " ";
}

std::vector<Event> parseEvents(std::string_view record) {
    std::vector<Event> events;
    size_t start = 0;
    while (start < record.size()) {
        size_t end = record.find('\n', start);
        if (end == std::string_view::npos) end = record.size();
        Reader r{record.substr(start, end - start)};
        Event e;
        if (r.object(e.fields) && e.fields.count("ev")) {
            e.ev = e.fields["ev"];
            // A missing "t" is added as an empty field here and reads as time 0.
            e.t = std::strtod(e.fields["t"].c_str(), nullptr);
            if (e.ev == "tree") e.nodes = nodesOf(e.fields["nodes"]);
            events.push_back(std::move(e));
        }
        start = end + 1;
    }
    return events;
}

bool Match::operator()(const Event& e) const {
    // Going through holds gives the kind the same '*' rule as the fields.
    if (!ev.empty() && !holds({{"ev", e.ev}}, {{"ev", ev}})) return false;
    if (!holds(e.fields, fields)) return false;
    if (node.empty()) return true;
    // One single node must hold all the wanted values; they cannot be gathered from several nodes.
    for (const Fields& n : e.nodes)
        if (holds(n, node)) return true;
    return false;
}

Match effect(const std::string& file) { return {"effect", {{"file", file}}}; }
Match loop(const std::string& file) { return {"effect", {{"file", file}, {"loop", "true"}}}; }
Match command(const std::string& text) { return {"command", {{"text", text}}}; }
Match sceneChange(const std::string& op, const std::string& scene, const std::string& fade) {
    return {"scene", {{"op", op}, {"scene", scene}, {"fade", fade}}};
}
Match saved(const std::string& key, const std::string& value) { return {"set", {{"key", key}, {"value", value}}}; }

}  // namespace test
