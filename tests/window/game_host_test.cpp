// The host every platform runs the game on: its fixed-step loop, the helping hand's lines as
// the headless runner prints them, touches through the kept fit, and the turn sign on a view
// taller than wide. Drawn offscreen with the real pack.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assists/turn_sign.h"
#include "game_host.h"
#include "offscreen_stack.h"
#include "runner.h"

namespace {

struct NoLinks : eng::Platform {
    void openUrl(const std::string&) override {}
};

// The game on the host in an offscreen window of `w` × `h`.
struct Hosted : test::OffscreenStack {
    Hosted(int w, int h, host::HostSetup how) : OffscreenStack(w, h) {
        how.window = window;
        how.renderer = renderer;
        how.dataDir = FURBISH_ASSET_DIR;
        how.store = &store;
        how.links = &links;
        how.soundOpening = eng::sdl::MixerSound::Opening::Later;
        game = std::make_unique<host::GameHost>(how);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) game->step();
    }
    // A press and release of the left button at a window point.
    void click(int x, int y) {
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = 0;
            e.button.x = x;
            e.button.y = y;
            game->handle(e);
        }
    }

    NoLinks links;
    std::unique_ptr<host::GameHost> game;
};

host::HostSetup withHand() {
    host::HostSetup how;
    how.assists = host::AssistSettings{};
    how.fit = host::Fit::Kept;
    how.tellsHand = true;
    return how;
}

// The "hand" lines of a run's output, in order.
std::vector<std::string> handLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find("\"ev\":\"hand\"") != std::string::npos) lines.push_back(line);
    return lines;
}

// What the headless runner prints for 4 s of quiet in the salon and a touch: the reference.
std::vector<std::string> runnersHandLines() {
    std::FILE* out = std::tmpfile();
    std::string text;
    {
        sim::Runner runner({.dataDir = FURBISH_ASSET_DIR, .start = "Play1", .out = out, .assists = true});
        EXPECT_TRUE(runner.launch());
        runner.wait(4);
        runner.down({548, 320});
        runner.up({548, 320});
    }
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    return handLines(text);
}

TEST(GameHostLoop, RunsWholeStepsCarriesTheRestAndDropsLongStalls) {
    struct Case {
        const char* what;
        std::vector<double> gaps;  // seconds of wall time between frames
        long steps;
    };
    const double step = 1.0 / 60;
    const std::vector<Case> cases = {
        {"one step's time", {step}, 1},
        {"less than a step, twice: the rest flows on", {0.6 * step, 0.6 * step}, 1},
        {"six steps' time", {6.3 * step}, 6},
        {"a long stall: at most 8 steps a frame", {1.0}, 8},
        {"after a stall the backlog is gone", {1.0, 0.001}, 9},
        {"frames of 0.105 s: six steps each, the rest carried", {0.105, 0.105}, 12},
    };
    for (const auto& c : cases) {
        Hosted h(1096, 640, {});
        h.game->launch("Home");
        for (const double gap : c.gaps) h.game->catchUp(gap);
        EXPECT_EQ(h.game->clock().frame(), c.steps) << c.what;
    }
}

TEST(GameHostHand, PrintsTheRunnersHandLinesAndATouchInABarLeavesTheHand) {
    const auto expected = runnersHandLines();
    ASSERT_EQ(expected.size(), 2u) << "the runner shows the hand and takes it at the touch";

    // 1096 × 400: the game 685 wide in the middle, bars of 205 on either side.
    Hosted h(1096, 400, withHand());
    testing::internal::CaptureStdout();
    h.game->launch("Play1");
    h.steps(240);
    h.click(100, 200);   // in the left bar
    h.click(1000, 200);  // in the right bar
    const auto inBars = handLines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(inBars, std::vector<std::string>{expected[0]}) << "the hand appears as the runner's does, and stays";
    EXPECT_TRUE(h.game->assists()->hand().shown());

    testing::internal::CaptureStdout();
    h.click(548, 200);  // the middle of the game
    EXPECT_EQ(handLines(testing::internal::GetCapturedStdout()), std::vector<std::string>{expected[1]});
    EXPECT_FALSE(h.game->assists()->hand().shown());
}

TEST(GameHostShape, HoldsAPortraitViewUnderTheTurnSignAndGoesOnWhenTurned) {
    host::HostSetup how = withHand();
    how.tellsHand = false;
    how.asksLandscape = true;
    Hosted h(390, 844, how);
    h.game->launch("Play1");
    h.steps(300);
    EXPECT_TRUE(h.game->turnSignShown());
    EXPECT_TRUE(h.game->background());
    EXPECT_FALSE(h.game->assists()->hand().shown()) << "held time is not quiet time";
    h.game->drawFrame();
    const SDL_Color middle = h.pixel(195, 422);
    EXPECT_EQ(std::vector<int>({middle.r, middle.g, middle.b}), std::vector<int>({90, 170, 230})) << "the sign's phone";

    SDL_SetWindowSize(h.window, 844, 390);
    for (SDL_Event e; SDL_PollEvent(&e);) {
    }
    h.steps(1);
    EXPECT_FALSE(h.game->turnSignShown());
    EXPECT_FALSE(h.game->background());
    h.game->drawFrame();
    const SDL_Color after = h.pixel(422, 195);
    EXPECT_NE(std::vector<int>({after.r, after.g, after.b}), std::vector<int>({90, 170, 230}));
    h.steps(181);
    EXPECT_TRUE(h.game->assists()->hand().shown()) << "turned, the game goes on by itself";
}

TEST(TurnSign, RestsUprightTurnsOntoItsSideAndBack) {
    struct Case {
        double seconds;
        double turn;
    };
    const std::vector<Case> cases = {{0, 0}, {0.5, 0}, {0.9, 45}, {1.2, 90}, {1.9, 90}, {2.4, 0}, {3.3, 45}};
    for (const auto& c : cases) {
        host::TurnSign sign;
        sign.advance(c.seconds);
        EXPECT_NEAR(sign.turn(), c.turn, 1e-6) << "at " << c.seconds << " s";
    }
}

}  // namespace
