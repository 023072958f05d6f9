/*
 * Answers questions about a node tree by the data file each node shows. Both searches share one
 * depth-first walk that returns the first match and skips dying nodes with everything below them.
 */
#include "engine/scene_query.h"

#include <algorithm>

#include "engine/button_menu.h"
#include "engine/emitter.h"
#include "engine/picture.h"

namespace eng {

// For a picture the pointer leads into its current texture, so don't keep it across a setPicture.
const std::string* shownFile(const Node& n) {
    if (auto* p = dynamic_cast<const Picture*>(&n)) return &p->file();
    if (auto* b = dynamic_cast<const Button*>(&n)) return &b->file();
    if (auto* e = dynamic_cast<const Emitter*>(&n)) return &e->file();
    return nullptr;
}

bool shows(const Node& n, std::string_view file) {
    const std::string* shown = shownFile(n);
    return shown && *shown == file;
}

void visit(Node& root, const std::function<void(Node&)>& fn) {
    if (root.dying()) return;
    fn(root);
    for (const auto& c : root.children()) visit(*c, fn);
}

namespace {

Node* findFirst(Node& root, std::string_view file, bool onScreen) {
    if (root.dying()) return nullptr;
    // A match that is hidden does not end the search; its children and later siblings are still
    // tried.
    if (shows(root, file) && (!onScreen || root.visibleInTree())) return &root;
    for (const auto& c : root.children())
        if (Node* found = findFirst(*c, file, onScreen)) return found;
    return nullptr;
}

}  // namespace

Node* findShowing(Node& root, std::string_view file) { return findFirst(root, file, false); }

Node* findShown(Node& root, std::string_view file) { return findFirst(root, file, true); }

Rect worldBox(const Node& n) {
    const Affine m = n.toWorld();
    const Size s = n.contentSize();
    // All four corners are needed because a turned node's extremes can lie at any of them: a 4 by
    // 2 node turned so that (x, y) becomes (-y, x) gives the box {-2, 0, 2, 4}.
    const Vec2 c[4] = {m.apply({0, 0}), m.apply({s.w, 0}), m.apply({0, s.h}), m.apply({s.w, s.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
