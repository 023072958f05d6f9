/*
 * Writes engine events as JSON, one object to a line. EventLog::begin refills the log's single
 * line buffer and returns a JsonLine that appends fields straight into it; emit closes the object
 * and passes the line to the file and the capture string, where these are set. So begin, the
 * fields and emit must run in that order, with no second begin in between. The recording classes
 * turn calls on the sound, platform, ad and observer interfaces into such lines, and dumpTree
 * walks a scene's nodes into one line.
 */
#include "engine/backends/headless/event_log.h"

#include <cmath>
#include <cstdio>

#include "engine/emitter.h"
#include "engine/scene_query.h"
#include "engine/text_label.h"

namespace eng::headless {

std::string escapeJson(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    // Unsigned, so that UTF-8 bytes from 0x80 up don't compare as negative, fall below 0x20 and
    // get escaped.
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

std::string formatReal(double v) {
    // JSON has no form for NaN or infinity.
    if (!std::isfinite(v)) return "0.0";
    char buf[32];
    // Whole values take the one-decimal form because %.6g would drop the point: 2 gives "2.0",
    // while 0.25 gives "0.25".
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.1f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.6g", v);
    }
    return buf;
}

// Writes the comma first, so a field must already stand before it; begin's "ev" and dumpNode's
// "id" see to that. The key goes in unescaped.
JsonLine& JsonLine::key(std::string_view k) {
    out_ += ",\"";
    out_ += k;
    out_ += "\":";
    return *this;
}
JsonLine& JsonLine::str(std::string_view v) {
    out_ += '"';
    out_ += escapeJson(v);
    out_ += '"';
    return *this;
}
JsonLine& JsonLine::num(double v) {
    char buf[32];
    // Rounding comes before the whole-number test, so 3.0004 prints as "3"; 1.25 prints as "1.250"
    // and is trimmed below to "1.25".
    const double r = std::round(v * 1000.0) / 1000.0;
    if (r == std::floor(r) && std::fabs(r) < 1e15) std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(r));
    else std::snprintf(buf, sizeof buf, "%.3f", r);
    std::string s = buf;
    // Only a fraction is trimmed; without this test "100" would lose its zeros.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    out_ += s;
    return *this;
}
JsonLine& JsonLine::integer(long long v) {
    out_ += std::to_string(v);
    return *this;
}
JsonLine& JsonLine::boolean(bool v) {
    out_ += v ? "true" : "false";
    return *this;
}
JsonLine& JsonLine::real(double v) {
    out_ += formatReal(v);
    return *this;
}
JsonLine& JsonLine::raw(std::string_view v) {
    out_ += v;
    return *this;
}

// Drops whatever the buffer held and leaves the object's brace open for emit. The returned
// JsonLine refers to the buffer, so it must not outlive the log.
JsonLine EventLog::begin(std::string_view ev) {
    line_.clear();
    char buf[48];
    std::snprintf(buf, sizeof buf, "{\"t\":%.3f,\"ev\":\"", time_);
    line_ += buf;
    line_ += ev;
    line_ += '"';
    return JsonLine(line_);
}

void EventLog::emit() {
    line_ += "}\n";
    ++lines_;
    if (out_) std::fwrite(line_.data(), 1, line_.size(), out_);
    if (capture_) *capture_ += line_;
}

void RecordingSound::playMusic(const std::string& file, bool loop) {
    log_.begin("music").key("file").str(file).key("loop").boolean(loop);
    log_.emit();
}
void RecordingSound::stopMusic() {
    log_.begin("music-stop");
    log_.emit();
}
void RecordingSound::playEffect(const std::string& file, const EffectParams& p) {
    log_.begin("effect").key("file").str(file).key("loop").boolean(p.loop).key("pitch").real(p.pitch)
        .key("pan").real(p.pan).key("gain").real(p.gain);
    log_.emit();
}
void RecordingSound::stopEffects() {
    log_.begin("effects-stop");
    log_.emit();
}

void RecordingPlatform::openUrl(const std::string& url) {
    log_.begin("url").key("url").str(url);
    log_.emit();
}

void RecordingAds::init() {
    log_.begin("ad").key("op").str("init");
    log_.emit();
    StandInAds::init();
}
void RecordingAds::cache(const std::string& placement) {
    log_.begin("ad").key("op").str("cache").key("placement").str(placement);
    log_.emit();
    // The base class keeps the loaded state that isLoaded reports; logging alone would leave the
    // placement as it was.
    StandInAds::cache(placement);
}
void RecordingAds::show(const std::string& placement) {
    log_.begin("ad").key("op").str("show").key("placement").str(placement);
    log_.emit();
    StandInAds::show(placement);
}

void RecordingObserver::sceneChange(const char* op, const std::string& scene, double fade) {
    log_.begin("scene").key("op").str(op).key("scene").str(scene).key("fade").real(fade);
    log_.emit();
}
void RecordingObserver::frameLoop(bool running) {
    log_.begin("frame-loop").key("running").boolean(running);
    log_.emit();
}
void RecordingObserver::exitRequested(int status) {
    log_.begin("exit").key("status").integer(status);
    log_.emit();
}

namespace {

// Numbers nodes parent first: a node with id 1 gives its first child 2, and that child's own
// children come before its sibling. `nextId` and `first` are shared by the whole walk, which keeps
// ids unique and commas right across levels.
void dumpNode(JsonLine& j, const Node& n, int parent, int& nextId, bool& first) {
    const int id = nextId++;
    if (!first) j.raw(",");
    first = false;
    // Raw, since key would put a comma straight after the brace.
    j.raw("{\"id\":").integer(id);
    j.key("parent").integer(parent).key("kind").str(n.kind());
    if (const std::string* file = shownFile(n)) j.key("file").str(*file);
    if (auto* l = dynamic_cast<const TextLabel*>(&n)) j.key("text").str(l->text());
    if (auto* e = dynamic_cast<const Emitter*>(&n)) j.key("emitting").boolean(e->emitting());
    const Vec2 w = n.worldPosition();
    j.key("x").num(n.position().x).key("y").num(n.position().y).key("wx").num(w.x).key("wy").num(w.y);
    j.key("z").integer(n.z()).key("visible").boolean(n.visible()).key("opacity").integer(n.opacity());
    j.key("scale").real(n.scale()).key("rotation").num(n.rotation());
    j.key("tint").raw("[").integer(n.tint().r).raw(",").integer(n.tint().g).raw(",").integer(n.tint().b).raw("]");
    j.key("w").num(n.contentSize().w).key("h").num(n.contentSize().h).raw("}");
    // A dying child is left out with its whole subtree and uses up no id.
    for (const auto& c : n.children())
        if (!c->dying()) dumpNode(j, *c, id, nextId, first);
}

}  // namespace

void dumpTree(EventLog& log, const Scene& scene) {
    JsonLine j = log.begin("tree");
    j.key("scene").str(scene.name()).key("nodes").raw("[");
    // Ids start at 1 so that parent 0 can mean the scene itself, which has no entry.
    int nextId = 1;
    bool first = true;
    for (const auto& c : scene.children())
        if (!c->dying()) dumpNode(j, *c, 0, nextId, first);
    j.raw("]");
    log.emit();
}

}  // namespace eng::headless
