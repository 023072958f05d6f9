#include "finished_look.h"

#include <string>

#include "engine/button_menu.h"
#include "engine/picture.h"

namespace host {

namespace {

constexpr const char* kBackground = "p3_bg.jpg";
constexpr const char* kAnimalPictures = "p1_chr_";  // the animal's parts and the items it wears

}  // namespace

bool inTheLook(const eng::Node& node) {
    const auto* picture = dynamic_cast<const eng::Picture*>(&node);
    if (!picture) return false;
    return picture->file() == kBackground || picture->file().starts_with(kAnimalPictures);
}

LookOnly::LookOnly(eng::Node& scene) {
    for (const auto& child : scene.children()) hideAround(*child);
}

LookOnly::~LookOnly() {
    for (eng::Node* n : hidden_) n->show();
}

// Pictures outside the look, buttons, texts and effects are hidden whole; the look's pictures
// and plain containers (layers, menus) stay, for the look's pictures they may hold.
void LookOnly::hideAround(eng::Node& node) {
    if (!node.visible() || node.dying()) return;
    const std::string kind = node.kind();
    const bool container = inTheLook(node) || kind == "node" || kind == "layer" || kind == "menu";
    if (!container) {
        node.hide();
        hidden_.push_back(&node);
        return;
    }
    for (const auto& child : node.children()) hideAround(*child);
}

}  // namespace host
