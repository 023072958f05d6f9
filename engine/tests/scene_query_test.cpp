// Reading the tree by what it shows: which file a node shows, the first node showing one,
// on the screen or not, and where a node lies.
#include <gtest/gtest.h>

#include "engine/button_menu.h"
#include "engine/emitter.h"
#include "engine/picture.h"
#include "engine/scene_query.h"
#include "engine/text_label.h"
#include "test_support.h"

namespace {

using namespace eng;

TEST(SceneQuery, PicturesButtonsAndEmittersShowTheirFilesOtherNodesNone) {
    test::BareEngine e;
    Node& layer = *e.scene().add(std::make_unique<Layer>());
    const Node* picture = layer.add(Picture::make("a.png"));
    auto* menu = layer.add(ButtonMenu::make());
    const Node* button = menu->addButton(Button::make("b.png", "b_p.png", [](Button*) {}));
    const Node* emitter = layer.add(Emitter::make("p_c.plist"));
    const Node* label = layer.add(TextLabel::make("a.png", {}));
    ASSERT_TRUE(shownFile(*picture) && shownFile(*button) && shownFile(*emitter));
    EXPECT_EQ(*shownFile(*picture), "a.png");
    EXPECT_EQ(*shownFile(*button), "b.png");
    EXPECT_EQ(*shownFile(*emitter), "p_c.plist");
    EXPECT_EQ(shownFile(*label), nullptr);
    EXPECT_EQ(shownFile(layer), nullptr);
    EXPECT_TRUE(shows(*picture, "a.png"));
    EXPECT_FALSE(shows(*label, "a.png"));
}

TEST(SceneQuery, TheFirstShowingNodeAndTheFirstOnTheScreen) {
    test::BareEngine e;
    Node& root = e.scene();
    Node* hiddenParent = root.add(std::make_unique<Node>());
    hiddenParent->hide();
    Node* underHidden = hiddenParent->add(Picture::make("a.png"));
    Node* dying = root.add(Picture::make("a.png"));
    dying->removeFromParent();
    Node* shown = root.add(Picture::make("a.png"));
    EXPECT_EQ(findShowing(root, "a.png"), underHidden);
    EXPECT_EQ(findShown(root, "a.png"), shown);  // not under a hidden parent, not on its way out
    EXPECT_EQ(findShowing(root, "b.png"), nullptr);
    shown->hide();
    EXPECT_EQ(findShown(root, "a.png"), nullptr);

    int visited = 0;
    visit(root, [&](Node&) { ++visited; });
    EXPECT_EQ(visited, 4);  // the scene, the hidden parent, its picture, the last picture
}

TEST(SceneQuery, TheOutlineOnTheScreenFollowsParentsAndScale) {
    test::BareEngine e;
    Node* parent = e.scene().add(std::make_unique<Node>());
    parent->setContentSize({100, 100});
    parent->setPosition({200, 200});
    Node* child = parent->add(std::make_unique<Node>());
    child->setContentSize({20, 10});
    child->setPosition({0, 0});  // relative to the parent's lower-left corner (150, 150)
    child->setScale(2);
    EXPECT_EQ(worldBox(*child), (Rect{130, 140, 40, 20}));
}

}  // namespace
