#include "runner.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>

#include "app/scene_directory.h"
#include "bridge/private_message.h"
#include "engine/warnings.h"
#include "state_commands.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMemoryStore = ":memory:";

// The folder for the run's temporary store: TMPDIR when it names a folder, else /tmp.
fs::path temporaryFolder() {
    std::error_code ec;
    fs::path folder = fs::temp_directory_path(ec);
    if (!ec) return folder;
    const char* named = std::getenv("TMPDIR");
    eng::warn(std::string("TMPDIR ") + (named ? named : "") + " cannot hold the temporary store (" + ec.message() +
              "); using /tmp");
    return "/tmp";
}

// A new empty file for the run's store, or the in-memory store when no file can be made.
std::string makeTempPath() {
    const fs::path folder = temporaryFolder();
    std::string pattern = (folder / "furbish-sim-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) {
        close(fd);
        return pattern;
    }
    eng::warn("cannot make a temporary store in " + folder.string() + " (" + std::strerror(errno) +
              "); keeping it in memory");
    return kMemoryStore;
}

void removeStore(const std::string& path) {
    std::error_code ec;
    for (const char* side : {"", "-wal", "-shm", "-journal"}) fs::remove(path + side, ec);
}

}  // namespace

Runner::Runner(Options options)
    : options_(std::move(options)),
      log_(options_.out),
      sound_(log_),
      platform_(log_),
      ads_(log_),
      observer_(log_) {
    const bool temporary = options_.settingsPath.empty();
    if (temporary) tempPath_ = makeTempPath();
    textures_ = std::make_unique<eng::TextureCache>(options_.dataDir, loader_);
    store_ = std::make_unique<eng::SettingsStore>(temporary ? tempPath_ : options_.settingsPath,
                                                  temporary ? eng::SettingsStore::Sync::Normal : eng::SettingsStore::Sync::Full);
    for (const auto& [key, value] : options_.presetInts) store_->setInt(key, value);
    store_->onWrite = [this](const std::string& key, std::int64_t value, bool isBool) {
        auto j = log_.begin("set").key("key").str(key).key("value");
        if (isBool) j.boolean(value != 0);
        else j.integer(value);
        log_.emit();
    };
    engine_ = std::make_unique<eng::Engine>(eng::Services{textures_.get(), &measurer_, &sound_, store_.get(), &platform_, &ads_});
    engine_->setObserver(&observer_);
    setCommandObserver([this](std::string_view text) {
        log_.begin("command").key("text").str(text);
        log_.emit();
    });
}

Runner::~Runner() {
    setCommandObserver(nullptr);
    engine_.reset();
    store_.reset();
    if (!tempPath_.empty() && tempPath_ != kMemoryStore) removeStore(tempPath_);
}

app::Expected<void> Runner::launch() {
    if (options_.seed) std::srand(*options_.seed);
    if (options_.start.empty()) {
        app_.launched();
        return {};
    }
    const auto& names = sceneNames();
    if (std::find(names.begin(), names.end(), options_.start) == names.end()) {
        std::string known;
        for (const auto& n : names) known += " " + n;
        return app::Error{"unknown scene \"" + options_.start + "\"; one of:" + known};
    }
    app_.launched([this] { return createSceneNamed(options_.start); });
    return {};
}

void Runner::flushRecord() {
    if (!record_ || recordedFrames_ == 0) return;
    *record_ += "frames " + std::to_string(recordedFrames_) + "\n";
    recordedFrames_ = 0;
}

void Runner::recordTouch(const char* what, eng::Vec2 p) {
    if (!record_) return;
    flushRecord();
    char line[96];
    std::snprintf(line, sizeof line, "%s %.9g %.9g\n", what, static_cast<double>(p.x), static_cast<double>(p.y));
    *record_ += line;
}

void Runner::frame() {
    if (engine_->ended()) return;
    if (record_) ++recordedFrames_;
    ++frame_;
    log_.setTime(time());
    engine_->tick(1.0 / 60.0);
}

void Runner::frames(long n) {
    for (long i = 0; i < n && !engine_->ended(); ++i) frame();
}

void Runner::wait(double seconds) { frames(std::lround(seconds * 60.0)); }

void Runner::down(eng::Vec2 p) {
    recordTouch("down", p);
    engine_->touchDown(p);
}
void Runner::move(eng::Vec2 p) {
    recordTouch("move", p);
    engine_->touchMove(p);
}
void Runner::up(eng::Vec2 p) {
    recordTouch("up", p);
    engine_->touchUp(p);
}

void Runner::drag(eng::Vec2 from, eng::Vec2 to, long moves) {
    down(from);
    for (long i = 1; i <= moves && !engine_->ended(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        frame();
    }
    up(to);
}

app::Expected<void> Runner::apply(const Command& c) {
    using Op = Command::Op;
    switch (c.op) {
    case Op::Wait: wait(c.seconds); break;
    case Op::Frames: frames(c.count); break;
    case Op::Down: down({c.x1, c.y1}); break;
    case Op::Move: move({c.x1, c.y1}); break;
    case Op::Up: up({c.x1, c.y1}); break;
    case Op::Drag: drag({c.x1, c.y1}, {c.x2, c.y2}, c.count); break;
    case Op::Back: engine_->keyUp(eng::kKeyBack); break;
    case Op::Key: engine_->keyUp(eng::kKeyOther); break;
    case Op::Background: app_.enteredBackground(); break;
    case Op::Foreground: app_.enteredForeground(); break;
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
    if (std::fflush(options_.out) != 0) return 1;
    return engine_->ended() ? engine_->exitStatus() : 0;
}

}  // namespace sim
