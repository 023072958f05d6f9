// Sound through SDL_mixer on the dummy audio driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/backends/sdl/sdl_sound.h"
#include "test_support.h"

namespace {

TEST(WindowSound, MissingFilesPlayNothingAndWarnOnce) {
    // The device opened at once or on a thread of its own while the game starts; with the
    // first use coming before the opening is done or after.
    using Opening = eng::sdl::MixerSound::Opening;
    // The driver name has to be in the environment before the sound object below exists, since
    // that object may open the device as soon as it is built.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    int round = 0;
    for (const Opening opening : {Opening::Now, Opening::Aside}) {
        for (const bool askFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << (opening == Opening::Now ? "now" : "aside") << " " << askFirst);
            // Each file is warned about once in a run: new names every round.
            const std::string none = "m_none" + std::to_string(round) + ".mp3", gone = "m_gone" + std::to_string(round++) + ".mp3";
            test::TempDir dir;
            eng::sdl::MixerSound sound(dir.path.string(), opening);
            // With askFirst false, the plays below may arrive while the device is still being
            // opened, and they must warn just the same.
            if (askFirst) {
                ASSERT_TRUE(sound.open());
            }
            testing::internal::CaptureStderr();
            for (int i = 0; i < 3; ++i) sound.playEffect(none, {});
            sound.playMusic(gone, true);
            sound.playMusic(gone, false);
            sound.stopMusic();
            sound.stopEffects();
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_TRUE(sound.open());
            // Three plays of the missing effect give one line and two of the missing music give
            // another, so five requests leave 2 newlines.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
            EXPECT_NE(err.find(none), std::string::npos);
            EXPECT_NE(err.find(gone), std::string::npos);
        }
    }
}

TEST(WindowSound, WithoutADeviceTheGamePlaysSilentAndSaysSoOnce) {
    using Opening = eng::sdl::MixerSound::Opening;
    for (const Opening opening : {Opening::Now, Opening::Aside}) {
        SCOPED_TRACE(opening == Opening::Now ? "now" : "aside");
        SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        test::TempDir dir;
        // Capture starts before the sound is built and ends after the inner block destroys it, so
        // a message from either end counts towards the single line allowed.
        testing::internal::CaptureStderr();
        {
            eng::sdl::MixerSound sound(dir.path.string(), opening);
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
    // The environment belongs to the whole process, so later tests would inherit the bad driver
    // name without this.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(WindowSound, PanSplitsTheVolumeBetweenLeftAndRight) {
    // The side panned towards stays at 255 while the other fades: 0.5 leaves 255 * 0.5 = 127.5 on
    // the left, expected as 128. Out of range -3 counts as -1, and NAN as the centre.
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
