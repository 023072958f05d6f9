// furbish-sim and furbish on arguments, paths and scripts that cannot be used: each gets one
// line naming what is wrong and exit status 2, and a run that could not do its job never
// exits 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A folder of the test's own under the build tree, emptied first.
struct Workspace {
    fs::path dir;
    explicit Workspace(const std::string& name) : dir(fs::current_path() / ("cli-" + name)) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
};

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string fileText(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `command` (with the workspace's WORK standing for its folder) in a shell; a run that
// does not end within a minute is stopped.
Outcome run(const Workspace& w, std::string command) {
    for (auto at = command.find("WORK"); at != std::string::npos; at = command.find("WORK", at))
        command.replace(at, 4, w.dir.string());
    const fs::path out = w.dir / "stdout", err = w.dir / "stderr";
    const std::string line = "cd " + w.dir.string() + " && timeout 60 " + command + " >" + out.string() + " 2>" + err.string() +
                             " </dev/null";
    const int raw = std::system(line.c_str());
    Outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    o.out = fileText(out);
    o.err = fileText(err);
    return o;
}

int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

struct Case {
    const char* what;
    std::string command;  // after the program's name
    int status;
    const char* says;     // a part of the one line on stderr
};

// The runner and the window read the same options and scripts the same way.
void expectRefused(const std::string& program, const char* name, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(name) + ": " + c.what);
        Workspace w(std::string(name) + "-" + std::to_string(&c - cases.data()));
        w.write("wait.script", "wait 0.2\n");
        w.write("huge-wait.script", "wait 1.6e17\n");
        w.write("endless-wait.script", "wait 1e17\n");
        w.write("endless-frames.script", "frames 100000000000000000\n");
        w.write("long-line.script", "wait 1" + std::string(5000, ' ') + "\n");
        w.write("a-file", "not a folder\n");
        fs::create_directories(w.dir / "empty-folder");
        fs::create_directories(w.dir / "script-folder");
        const Outcome o = run(w, program + " " + c.command);
        EXPECT_EQ(o.status, c.status) << o.err;
        // One line names the fault; a bad option is followed by the usage text.
        const auto end = std::min(o.err.find('\n'), o.err.size());
        EXPECT_NE(o.err.substr(0, end).find(c.says), std::string::npos) << o.err;
        const std::string rest = o.err.substr(std::min(end + 1, o.err.size()));
        EXPECT_TRUE(rest.empty() || rest.starts_with("usage: ")) << o.err;
    }
}

std::vector<Case> sharedCases() {
    return {
        {"a script that is a folder", "--script WORK/script-folder", 2, "is a folder"},
        {"a script without end", "--script /dev/zero", 2, "larger than 64 MiB"},
        {"a wait of 1.6e17 s", "--script WORK/huge-wait.script", 2, "script line 1: expected wait SECONDS"},
        {"a wait of 1e17 s", "--script WORK/endless-wait.script", 2, "script line 1: expected wait SECONDS"},
        {"1e17 frames", "--script WORK/endless-frames.script", 2, "script line 1: expected frames N"},
        {"a line of 5000 characters", "--script WORK/long-line.script", 2, "a line of at most 4096 characters"},
        {"a missing script", "--script WORK/none.script", 2, "cannot read script"},
        {"a missing data folder", "--data WORK/no-such-folder --script WORK/wait.script", 2, "does not exist"},
        {"a data folder that is a file", "--data WORK/a-file --script WORK/wait.script", 2, "is not a folder"},
        {"a data folder without the game's files", "--data WORK/empty-folder --script WORK/wait.script", 2,
         "holds none of the game's files"},
    };
}

TEST(CommandLine, RunnerRefusesWhatItCannotUse) {
    std::vector<Case> cases = sharedCases();
    cases.push_back({"a seed that is not a number", "--seed 12x", 2, "--seed needs a whole number"});
    cases.push_back({"an unknown scene", "--start Nowhere --script WORK/wait.script", 2, "unknown scene \"Nowhere\""});
    expectRefused(FURBISH_SIM, "sim", cases);
}

#ifdef FURBISH_WINDOW
// Scripted runs of the window draw offscreen when no display is named. The default saved game
// is one in the workspace: never the user's, and never one another run holds.
const std::string kWindow =
    std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy XDG_DATA_HOME=WORK/data-home ") + FURBISH_WINDOW;

TEST(CommandLine, WindowRefusesWhatItCannotUse) {
    std::vector<Case> cases = sharedCases();
    cases.push_back({"a window size that is not one", "--window 12 --script WORK/wait.script", 2, "--window needs a size"});
    expectRefused(kWindow, "window", cases);
}

TEST(CommandLine, AScreenshotThatCannotBeWrittenFailsTheRun) {
    Workspace w("screenshot");
    const Outcome full = run(w, kWindow + " --screenshot 0.5 /dev/full");
    EXPECT_NE(full.status, 0);
    EXPECT_NE(full.err.find("cannot save screenshot /dev/full"), std::string::npos) << full.err;
    const Outcome folder = run(w, kWindow + " --screenshot 0.5 WORK/no-such-folder/shot.png");
    EXPECT_NE(folder.status, 0);
    EXPECT_NE(folder.err.find("cannot save screenshot"), std::string::npos) << folder.err;
    const Outcome saved = run(w, kWindow + " --screenshot 0.5 WORK/shot.png");
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_GT(fs::file_size(w.dir / "shot.png"), 1000u);
}
#endif

// A data folder that holds the game's files, though not all of them, is the game's: each
// missing file is a placeholder with one warning.
TEST(CommandLine, APartialPackPlaysWithPlaceholders) {
    Workspace w("partial-pack");
    fs::create_directories(w.dir / "pack");
    fs::copy_file(fs::path(FURBISH_ASSET_DIR) / "Splash.png", w.dir / "pack" / "Splash.png");
    w.write("wait.script", "wait 3\n");  // the splash, then the home menu's missing pictures
    const Outcome o = run(w, std::string(FURBISH_SIM) + " --data WORK/pack --script WORK/wait.script");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("SplashScene"), std::string::npos);
    std::istringstream lines(o.err);
    std::set<std::string> seen;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.find("placeholder"), std::string::npos) << line;
        EXPECT_TRUE(seen.insert(line).second) << "warned twice: " << line;
    }
    EXPECT_FALSE(seen.empty());
}

// The temporary store of a run without --settings goes where TMPDIR says, or to /tmp when
// TMPDIR cannot hold it; the run plays as usual either way.
TEST(CommandLine, RunnerPlaysWhateverTmpdirIs) {
    Workspace w("tmpdir");
    w.write("wait.script", "wait 2\n");
    w.write("a-file", "x");
    fs::create_directories(w.dir / "tmp");
    const std::string sim = std::string(FURBISH_SIM) + " --script WORK/wait.script";
    const Outcome usual = run(w, "env -u TMPDIR " + sim);
    ASSERT_EQ(usual.status, 0) << usual.err;
    struct TmpCase {
        const char* what;
        const char* tmpdir;
        bool warns;
    };
    const TmpCase cases[] = {
        {"a folder", "WORK/tmp", false},
        {"missing", "WORK/no-such-folder", true},
        {"a file", "WORK/a-file", true},
    };
    for (const TmpCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = run(w, std::string("env TMPDIR=") + c.tmpdir + " " + sim);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, usual.out);
        EXPECT_EQ(o.err.find("TMPDIR") != std::string::npos, c.warns) << o.err;
        EXPECT_LE(lineCount(o.err), 1) << o.err;
    }
    EXPECT_TRUE(fs::is_empty(w.dir / "tmp"));  // the store is removed afterwards
}

}  // namespace
