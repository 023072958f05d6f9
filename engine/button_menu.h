// Image buttons grouped in a button menu. A button fires when a touch that began on it ends
// on it; a hidden button (or one under a hidden menu or ancestor) never fires, while a
// visible button at opacity 0 still does.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/picture.h"

namespace eng {

class Button;
using ButtonHandler = std::function<void(Button* sender)>;

class Button : public Node {
public:
    Button(const std::string& normal, const std::string& pressed, ButtonHandler handler);
    static std::unique_ptr<Button> make(const std::string& normal, const std::string& pressed, ButtonHandler handler) {
        return std::make_unique<Button>(normal, pressed, std::move(handler));
    }
    const char* kind() const override { return "button"; }

    const Texture& texture() const { return pressed_ ? *pressedTexture_ : *normalTexture_; }
    const std::string& file() const { return texture().file; }
    bool pressed() const { return pressed_; }
    void setPressed(bool p) { pressed_ = p; }
    void fire() { if (handler_) handler_(this); }

private:
    HeldTexture normalTexture_;
    HeldTexture pressedTexture_;
    ButtonHandler handler_;
    bool pressed_ = false;
};

// A full-screen container: its children's positions are in its parent's space.
class ButtonMenu : public Node {
public:
    ButtonMenu();
    static std::unique_ptr<ButtonMenu> make() { return std::make_unique<ButtonMenu>(); }
    const char* kind() const override { return "menu"; }
    Button* addButton(std::unique_ptr<Button> b, int z = 0) { return add(std::move(b), z); }
};

}  // namespace eng
