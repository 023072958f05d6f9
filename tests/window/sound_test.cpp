// Sound through SDL_mixer on the dummy audio driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/backends/sdl/sdl_sound.h"
#include "test_support.h"

namespace {

TEST(WindowSound, MissingFilesPlayNothingAndWarnOnce) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::TempDir dir;
    eng::sdl::MixerSound sound(dir.path.string());
    ASSERT_TRUE(sound.open());
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) sound.playEffect("m_none.mp3", {});
    sound.playMusic("m_gone.mp3", true);
    sound.playMusic("m_gone.mp3", false);
    sound.stopMusic();
    sound.stopEffects();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("m_none.mp3"), std::string::npos);
    EXPECT_NE(err.find("m_gone.mp3"), std::string::npos);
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
