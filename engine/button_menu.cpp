/*
 * Builds image buttons and the menu that handles touches for them. The menu carries one touch
 * handler, which finds the button under the finger, holds it until the touch ends, and fires it if
 * the finger is still there.
 */
#include "engine/button_menu.h"

#include "engine/engine.h"
#include "engine/texture_cache.h"
#include "engine/input.h"

namespace eng {

Button::Button(const std::string& normal, const std::string& pressed, ButtonHandler handler)
    : normalTexture_(boundEngine().textures().hold(normal)),
      pressedTexture_(boundEngine().textures().hold(pressed)),
      handler_(std::move(handler)) {
    setContentSize(normalTexture_->size);
}

namespace {

class MenuTouch : public TouchHandler {
public:
    explicit MenuTouch(ButtonMenu& menu) : menu_(menu) {}

    bool down(Vec2 p) override {
        held_ = hit(p);
        if (!held_) return false;
        held_->setPressed(true);
        return true;
    }
    void move(Vec2 p) override {
        // Sliding off shows the button unpressed, and sliding back presses it again, since it
        // stays held.
        if (held_) held_->setPressed(hit(p) == held_);
    }
    void up(Vec2 p) override {
        Button* b = held_;
        // Let go before firing, so no button is still held while its handler runs.
        held_ = nullptr;
        if (!b) return;
        b->setPressed(false);
        if (hit(p) == b) b->fire();
    }

private:
    Button* hit(Vec2 world) const {
        if (!menu_.visibleInTree()) return nullptr;
        const Vec2 local = menu_.toLocal(world);
        const auto& order = menu_.drawOrder();
        // Walking the drawing order backwards gives an overlapped spot to the button drawn on top.
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            auto* b = dynamic_cast<Button*>(*it);
            if (b && !b->dying() && b->visible() && b->boundingBox().contains(local)) return b;
        }
        return nullptr;
    }
    ButtonMenu& menu_;
    Button* held_ = nullptr;
};

}  // namespace

ButtonMenu::ButtonMenu() {
    setAnchor({0, 0});
    setContentSize(boundEngine().designSize());
    setTouchHandler(std::make_unique<MenuTouch>(*this));
}

}  // namespace eng
