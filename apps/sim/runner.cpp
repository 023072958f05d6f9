/*
 * Runs the game without a window in fixed steps of time and logs what happens. The constructor
 * wires the log, store and engine together, launch starts the app, and then either run feeds
 * script commands through apply or a caller uses the touch and frame methods itself. Touches go to
 * the helping hand and the record before the engine. The frame method moves the clock, the log's
 * time and the engine on together, and does nothing once the engine has ended.
 */
#include "runner.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/scene_catalogue.h"
#include "bridge/private_message.h"
#include "engine/warnings.h"
#include "hand_line.h"
#include "state_commands.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// $TMPDIR when it names a folder, else /tmp; a store in memory when neither takes a file.
std::string makeTempPath() {
    std::string folder = "/tmp";
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) {
        std::error_code ec;
        if (fs::is_directory(tmp, ec)) folder = tmp;
        else eng::warn(std::string("TMPDIR \"") + tmp + "\" is not a folder; using /tmp");
    }
    std::string pattern = folder + "/furbish-sim-XXXXXX";
    // mkstemp overwrites the X's in place, so pattern then names the file it made. Only the name
    // is needed, so the descriptor is closed at once and the store opens the file by path.
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) {
        close(fd);
        return pattern;
    }
    eng::warn("no temporary settings file can be made in " + folder + "; keeping settings in memory");
    return ":memory:";
}

void removeStore(const std::string& path) {
    if (path == ":memory:") return;
    std::error_code ec;
    // The suffixes are those SQLite gives the files it may keep beside a database, and the empty
    // one is the store itself. The error_code form reports failure without throwing, so a side
    // file that is not there is passed over.
    for (const char* side : {"", "-wal", "-shm", "-journal"}) fs::remove(path + side, ec);
}

}  // namespace

Runner::Runner(Options options)
    : options_(std::move(options)),
      log_(options_.out),
      sound_(log_),
      platform_(log_),
      ads_(log_),
      observer_(log_),
      clock_(FurbishApp::kFramesPerSecond) {
    const bool temporary = options_.settingsPath.empty();
    if (temporary) tempPath_ = makeTempPath();
    textures_ = std::make_unique<eng::TextureCache>(options_.dataDir, loader_);
    using Store = eng::SettingsStore;
    store_ = std::make_unique<Store>(temporary ? tempPath_ : options_.settingsPath,
                                     temporary ? Store::Setup{.sync = Store::Sync::Normal}
                                               : Store::Setup{.place = options_.settingsPlace, .sole = true});
    // Written before onWrite and onHeld are set, so the presets give no "set" or "held" lines.
    for (const auto& [key, value] : options_.presetInts) store_->setInt(key, value);
    // "set" once a write is in the file; "held" while it waits in memory for the file.
    auto tell = [this](const char* ev, const std::string& key, std::int64_t value, bool isBool) {
        auto j = log_.begin(ev).key("key").str(key).key("value");
        if (isBool) j.boolean(value != 0);
        else j.integer(value);
        log_.emit();
    };
    store_->onWrite = [tell](const std::string& key, std::int64_t value, bool isBool) { tell("set", key, value, isBool); };
    store_->onHeld = [tell](const std::string& key, std::int64_t value, bool isBool) { tell("held", key, value, isBool); };
    engine_ = std::make_unique<eng::Engine>(
        FurbishApp::engineDefinition({textures_.get(), &measurer_, &sound_, store_.get(), &platform_, &ads_}));
    engine_->setObserver(&observer_);
    // The record of finished stages beside a store the run keeps, as the window keeps it.
    if (options_.assists && !temporary && options_.settingsPath != ":memory:")
        stages_ = assist::StageRecord(assist::StageRecord::besideSettings(options_.settingsPath));
    if (options_.assists) hand_ = std::make_unique<assist::HelpingHand>(stages_);
    setCommandObserver([this](std::string_view text) {
        log_.begin("command").key("text").str(text);
        log_.emit();
    });
}

Runner::~Runner() {
    // The command observer and the store's callbacks capture this, and the engine was given raw
    // pointers to the store and other members, so the observer goes first, then the engine, then
    // the store. The temporary files are removed last, once the store is gone.
    setCommandObserver(nullptr);
    engine_.reset();
    store_.reset();
    if (!tempPath_.empty()) removeStore(tempPath_);
}

app::Expected<void> Runner::launch() {
    // The constructor cannot return an error, so a store that was refused or is in use is reported
    // here, before the app is launched.
    if (const auto st = store_->status(); st == eng::SettingsStore::Status::Refused || st == eng::SettingsStore::Status::InUse)
        return app::Error{store_->problem()};
    if (options_.seed) std::srand(*options_.seed);
    if (options_.start.empty()) {
        app_.launched(*engine_);
        return {};
    }
    const auto& names = catalogue::names();
    if (std::find(names.begin(), names.end(), options_.start) == names.end()) {
        std::string known;
        for (const auto& n : names) known += " " + n;
        return app::Error{"unknown scene \"" + options_.start + "\"; one of:" + known};
    }
    app_.launched(*engine_, [this] { return catalogue::makeNamed(options_.start); });
    return {};
}

void Runner::flushRecord() {
    // A run of ticks becomes one line: 30 frames between two touches give "frames 30", and no
    // frames give no line.
    if (!record_ || recordedFrames_ == 0) return;
    *record_ += "frames " + std::to_string(recordedFrames_) + "\n";
    recordedFrames_ = 0;
}

void Runner::recordTouch(const char* what, eng::Vec2 p) {
    if (!record_) return;
    // The frames counted so far came before this touch, so their line has to go first.
    flushRecord();
    char line[96];
    // Nine significant digits are enough to tell any two floats apart, so the recorded point loses
    // nothing.
    std::snprintf(line, sizeof line, "%s %.9g %.9g\n", what, static_cast<double>(p.x), static_cast<double>(p.y));
    *record_ += line;
}

void Runner::frame() {
    if (engine_->ended()) return;
    if (record_) ++recordedFrames_;
    clock_.count();
    // Set before the tick, so that events logged during it carry this frame's time.
    log_.setTime(time());
    engine_->tick(clock_.frameSeconds());
    if (hand_) tell(hand_->advance(*engine_, clock_.frameSeconds(), away_));
}

void Runner::touched() {
    if (!hand_) return;
    const bool was = hand_->shown();
    hand_->touched();
    if (was) tell(assist::HelpingHand::Change::Went);
}

void Runner::tell(assist::HelpingHand::Change change) { assist::tellHand(log_, change, hand_->move()); }

void Runner::frames(long n) {
    for (long i = 0; i < n && !engine_->ended(); ++i) frame();
}

void Runner::wait(double seconds) { frames(clock_.framesFor(seconds)); }

void Runner::down(eng::Vec2 p) {
    touched();
    recordTouch("down", p);
    engine_->touchDown(p);
}
void Runner::move(eng::Vec2 p) {
    touched();
    recordTouch("move", p);
    engine_->touchMove(p);
}
void Runner::up(eng::Vec2 p) {
    touched();
    recordTouch("up", p);
    engine_->touchUp(p);
}

void Runner::drag(eng::Vec2 from, eng::Vec2 to, long moves) {
    down(from);
    for (long i = 1; i <= moves && !engine_->ended(); ++i) {
        // With 4 moves from x 0 to 100, t is 0.25, 0.5, 0.75 and 1, so the moves land on 25, 50,
        // 75 and 100, each followed by a frame. With 0 moves the loop and its division are
        // skipped, leaving a down and an up.
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        frame();
    }
    up(to);
}

app::Expected<void> Runner::apply(const Command& c) {
    const eng::EngineScope scope(*engine_);  // a command may reach the game outside the engine's own calls
    using Op = Command::Op;
    switch (c.op) {
    case Op::Wait: wait(c.seconds); break;
    case Op::Frames: frames(c.count); break;
    case Op::Down: down({c.x1, c.y1}); break;
    case Op::Move: move({c.x1, c.y1}); break;
    case Op::Up: up({c.x1, c.y1}); break;
    case Op::Drag: drag({c.x1, c.y1}, {c.x2, c.y2}, c.count); break;
    // Keys go straight to the engine: unlike touches, they are neither told to the helping hand
    // nor recorded here.
    case Op::Back: engine_->keyUp(eng::kKeyBack); break;
    case Op::Key: engine_->keyUp(eng::kKeyOther); break;
    case Op::Background:
        away_ = true;
        app_.enteredBackground();
        break;
    case Op::Foreground:
        away_ = false;
        app_.enteredForeground();
        break;
    case Op::AdLoaded: ads_.force(c.name, true); break;
    case Op::AdEmpty: ads_.force(c.name, false); break;
    default:
        if (isStateCommand(c.op)) return applyStateCommand(c, *engine_, *store_, log_);
        break;
    }
    return {};
}

app::Expected<int> Runner::run(const std::vector<Command>& commands) {
    for (const Command& c : commands) {
        if (engine_->ended()) break;
        if (auto applied = apply(c); !applied) return applied.error();
    }
    // A log that cannot be written out gives 1, whatever status the game ended with.
    if (std::fflush(options_.out) != 0) return 1;
    return engine_->ended() ? engine_->exitStatus() : 0;
}

}  // namespace sim
