// Touch dispatch order and swallowing, buttons, keys and the fade's input lock.
#include <gtest/gtest.h>

#include "engine/button_menu.h"
#include "engine/input.h"
#include "test_support.h"

using namespace eng;

namespace {

// Sends touches and keys to the engine and checks who hears them. A touch going down is offered
// from the front-most node to the back until one claims it, and the claimer alone gets the moves
// and the release. The fixture's listeners write each event to a shared log, so the log shows both
// who was asked and in which order. Buttons take part through their menu, and a running fade shuts
// out all input.
struct Input : ::testing::Test {
    test::BareEngine e;
    std::vector<std::string> log;
    // Logs each touch offered, claimed or not; the flag only decides whether the touch goes
    // further back. The parent owns the returned node.
    Node* listener(Node& parent, const std::string& name, bool claims, int z = 0) {
        Node* n = parent.add(std::make_unique<Layer>(), z);
        auto h = std::make_unique<TouchCallbacks>();
        h->onDown = [this, name, claims](Vec2) { log.push_back(name + " down"); return claims; };
        h->onMove = [this, name](Vec2) { log.push_back(name + " move"); };
        h->onUp = [this, name](Vec2) { log.push_back(name + " up"); };
        n->setTouchHandler(std::move(h));
        return n;
    }
};

TEST_F(Input, FrontMostFirstAndAClaimSwallows) {
    Node* back = listener(e.scene(), "back", true);
    listener(*back, "child", false, 1);
    listener(e.scene(), "front", false, 5);
    listener(*back, "under", true, -1);
    // The order goes by depth: front at 5, then the child drawn over back, then back itself, which
    // claims. The node at -1 lies behind back and is not asked, and the two that declined get no
    // move or release.
    e.engine->touchDown({1, 1});
    e.engine->touchMove({2, 2});
    e.engine->touchUp({2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"front down", "child down", "back down", "back move", "back up"}));
}

TEST_F(Input, ButtonsFireOnReleaseInsideAndNeverWhenHidden) {
    auto* menu = e.scene().add(ButtonMenu::make(), 1);
    int fired = 0;
    Button* b = menu->addButton(Button::make("a.png", "b.png", [&](Button* sender) { fired += sender != nullptr; }));
    b->setPosition({100, 100});  // 64 x 64 placeholder: x 68..132
    e.engine->touchDown({100, 100});
    EXPECT_TRUE(b->pressed());
    // The press began on the button but ends outside its 68 to 132, so it does not fire.
    e.engine->touchUp({200, 200});
    EXPECT_EQ(fired, 0);
    e.engine->touchDown({100, 100});
    e.engine->touchUp({120, 110});
    EXPECT_EQ(fired, 1);
    // Full transparency does not switch a button off: it still fires here. Only hiding does.
    b->setOpacity(0);
    e.engine->touchDown({100, 100});
    e.engine->touchUp({100, 100});
    EXPECT_EQ(fired, 2);
    // Hides the button, its menu and the scene in turn, showing each again so that one hidden node
    // at a time must be enough to block the press.
    for (Node* hidden : {static_cast<Node*>(b), static_cast<Node*>(menu), static_cast<Node*>(&e.scene())}) {
        hidden->hide();
        e.engine->touchDown({100, 100});
        e.engine->touchUp({100, 100});
        hidden->show();
    }
    EXPECT_EQ(fired, 2);
}

TEST_F(Input, ButtonMenuDrawnOverALayerSeesTheTouchFirst) {
    Node* layer = listener(e.scene(), "layer", true);
    auto* menu = layer->add(ButtonMenu::make(), 1);
    int fired = 0;
    menu->addButton(Button::make("a.png", "a.png", [&](Button*) { ++fired; }))->setPosition({100, 100});
    // The button takes this touch, so the layer behind logs nothing, not even the touch going
    // down.
    e.engine->touchDown({100, 100});
    e.engine->touchUp({100, 100});
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(log.empty());
    // Beside the button the menu claims nothing and the touch reaches the layer.
    e.engine->touchDown({500, 500});
    e.engine->touchUp({500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"layer down", "layer up"}));
}

TEST_F(Input, KeysAndTouchesAreIgnoredWhileAFadeRunsAndOneTouchAtATime) {
    listener(e.scene(), "old", true);
    int keys = 0;
    e.scene().setKeyHandler([&](int k) { keys += k == kKeyBack; });
    e.engine->keyUp(kKeyBack);
    EXPECT_EQ(keys, 1);
    e.engine->touchDown({1, 1});
    e.engine->touchDown({2, 2});  // a second finger is ignored
    e.engine->touchUp({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"old down", "old up"}));
    auto next = std::make_unique<Scene>("Next");
    Scene* n = next.get();
    e.engine->replace(std::move(next), 1.0);
    // The engine owns the scene by now, but the plain pointer taken before the move still leads to
    // it.
    listener(*n, "new", true);
    e.engine->touchDown({1, 1});
    e.engine->touchUp({1, 1});
    e.engine->keyUp(kKeyBack);
    // Still the two entries and the one key from before the request: neither the old nor the new
    // scene hears anything during the fade.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(keys, 1);
    // One second of fade is 60 frames, after which the new scene takes touches.
    e.frames(60);
    e.engine->touchDown({1, 1});
    e.engine->touchUp({1, 1});
    EXPECT_EQ(log.back(), "new up");
}

TEST_F(Input, AClaimedTouchWhoseNodeIsRemovedGetsNoMoreEvents) {
    Node* n = listener(e.scene(), "gone", true);
    e.engine->touchDown({1, 1});
    // The node goes while it holds the claim. The touch then belongs to nobody, so its move and
    // release are dropped.
    n->removeFromParent();
    e.frames(1);
    e.engine->touchMove({2, 2});
    e.engine->touchUp({2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"gone down"}));
}

}  // namespace
