// Pictures are held by the nodes that show them and let go when a scene is left, except those
// the scene that stays or comes next still shows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/backends/headless/quiet_services.h"
#include "engine/button_menu.h"
#include "engine/engine.h"
#include "engine/picture.h"

using namespace eng;

namespace {

// Every file loads; remembers which are loaded and not yet released.
struct RecordingLoader : ImageLoader {
    bool load(const std::string& path, Texture& out) override {
        out.size = {10, 10};
        // Keeps the name after the last slash. Without a slash, rfind gives npos, npos + 1 wraps
        // to 0 and the whole path is kept. release() erases by t.file, so both must use the same
        // form of the name.
        in.insert(path.substr(path.rfind('/') + 1));
        return true;
    }
    void release(Texture& t) override { in.erase(t.file); }
    std::set<std::string> in;
};

// Members are built in this order and destroyed in reverse. The cache is given the loader, and the
// engine's services hold the cache's address, so both must be declared before the engine.
struct Pack {
    RecordingLoader loader;
    TextureCache cache{"pack", loader};
    headless::QuietServices quiet;
    Engine engine{{.services = [this] {
        Services s = quiet.services();
        s.textures = &cache;
        return s;
    }()}};
    EngineScope scope{engine};

    std::unique_ptr<Scene> scene(const char* name, std::initializer_list<const char*> files) {
        auto s = std::make_unique<Scene>(name);
        for (const char* f : files) s->add(Picture::make(f));
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.tick(engine.frameSeconds());
    }
};

using Files = std::set<std::string>;

TEST(PictureHolding, AScenesPicturesGoWhenItIsLeftButThoseTheNextSharesStay) {
    Pack p;
    p.engine.runFirst(p.scene("A", {"a.png", "shared.png"}));
    p.engine.runningScene()->add(Button::make("up.png", "down.png", nullptr));
    p.frames(2);
    EXPECT_EQ(p.loader.in, (Files{"a.png", "shared.png", "up.png", "down.png"}));

    p.engine.replace(p.scene("B", {"shared.png", "b.png"}), 0.5);
    // With a fade of 0.5 seconds, 10 frames must end inside it and 50 past it, which holds for a
    // frame longer than 0.01 and shorter than 0.05 seconds.
    p.frames(10);
    EXPECT_EQ(p.loader.in, (Files{"a.png", "shared.png", "up.png", "down.png", "b.png"})) << "the leaving scene is shown during the fade";
    p.frames(40);
    EXPECT_EQ(p.loader.in, (Files{"shared.png", "b.png"}));
    EXPECT_EQ(p.cache.loads("shared.png"), 1) << "a shared picture is never read again";

    // B is covered, not left, and both scenes show b.png, so popping C may let go of c.png alone.
    p.engine.push(p.scene("C", {"c.png", "b.png"}));
    p.frames(2);
    EXPECT_EQ(p.loader.in, (Files{"shared.png", "b.png", "c.png"}));
    p.engine.pop();
    p.frames(2);
    EXPECT_EQ(p.loader.in, (Files{"shared.png", "b.png"})) << "the covered scene kept its pictures";

    // A picture shown no more stays until its scene is left.
    auto* changing = p.engine.runningScene()->add(Picture::make("before.png"));
    changing->setPicture("after.png");
    p.frames(2);
    EXPECT_EQ(p.loader.in, (Files{"shared.png", "b.png", "before.png", "after.png"}));
    // A duration of 0 leaves no fade to wait for, so two frames are enough. a.png was let go with
    // scene A, which makes this its second load.
    p.engine.replace(p.scene("D", {"a.png"}), 0);
    p.frames(2);
    EXPECT_EQ(p.loader.in, (Files{"a.png"}));
    EXPECT_EQ(p.cache.loads("a.png"), 2) << "a picture let go is read again when asked for";
}

}  // namespace
