// Sound through SDL_mixer on the dummy audio driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/backends/sdl/sdl_sound.h"
#include "test_support.h"

namespace {

TEST(WindowSound, MissingFilesPlayNothingAndWarnOnce) {
    // The device opened at once, at the first use, or on a thread of its own begun before the
    // first use (which then waits for it, or finds it open).
    using Opening = eng::sdl::MixerSound::Opening;
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    struct Case {
        Opening opening;
        bool aside, askFirst;
    } cases[] = {{Opening::Now, false, true}, {Opening::Now, false, false}, {Opening::Later, false, false},
                 {Opening::Later, true, false}, {Opening::Later, true, true}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Each file is warned about once in a run: new names every round.
        const std::string none = "m_none" + std::to_string(round) + ".mp3", gone = "m_gone" + std::to_string(round++) + ".mp3";
        test::TempDir dir;
        eng::sdl::MixerSound sound(dir.path.string(), c.opening);
        if (c.aside) sound.openAside();
        if (c.askFirst) {
            ASSERT_TRUE(sound.open());
        }
        testing::internal::CaptureStderr();
        for (int i = 0; i < 3; ++i) sound.playEffect(none, {});
        sound.playMusic(gone, true);
        sound.playMusic(gone, false);
        sound.stopMusic();
        sound.stopEffects();
        sound.openAside();  // open already: nothing
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(sound.open());
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
        EXPECT_NE(err.find(none), std::string::npos);
        EXPECT_NE(err.find(gone), std::string::npos);
    }
}

TEST(WindowSound, WithoutADeviceTheGamePlaysSilentAndSaysSoOnce) {
    using Opening = eng::sdl::MixerSound::Opening;
    for (const Opening opening : {Opening::Now, Opening::Later}) {
        SCOPED_TRACE(opening == Opening::Now ? "now" : "later");
        SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        test::TempDir dir;
        testing::internal::CaptureStderr();
        {
            eng::sdl::MixerSound sound(dir.path.string(), opening);
            sound.openAside();
            EXPECT_FALSE(sound.open());
            sound.playEffect("m_none.mp3", {});
            sound.playMusic("m_gone.mp3", true);
            sound.setPaused(true);
            EXPECT_FALSE(sound.open());
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("no audio device"), std::string::npos) << err;
    }
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(WindowSound, PanSplitsTheVolumeBetweenLeftAndRight) {
    struct Case {
        float pan;
        int left, right;
    } cases[] = {{0, 255, 255}, {-1, 255, 0}, {1, 0, 255}, {0.5f, 128, 255}, {-3, 255, 0}, {NAN, 255, 255}};
    for (const Case& c : cases) {
        const auto p = eng::sdl::panning(c.pan);
        EXPECT_EQ(p.left, c.left) << c.pan;
        EXPECT_EQ(p.right, c.right) << c.pan;
    }
}

}  // namespace
