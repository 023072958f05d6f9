// Reading a node tree by what it shows: the data file behind a node, the nodes that show a
// file, and where a node lies on the screen. For recordings, bots and tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/geometry.h"
#include "engine/node.h"

namespace eng {

// The data file a node shows: a picture's or a button's picture, an emitter's definition;
// null for any other node.
const std::string* shownFile(const Node& n);
bool shows(const Node& n, std::string_view file);

// Every node of the tree, `root` first, depth first in child order; a node on its way out is
// passed over with its subtree.
void visit(Node& root, const std::function<void(Node&)>& fn);

// The first node of the tree showing `file`, and the first of those visible on the screen
// (through every ancestor); null when there is none.
Node* findShowing(Node& root, std::string_view file);
Node* findShown(Node& root, std::string_view file);

// The node's outline in design space.
Rect worldBox(const Node& n);

}  // namespace eng
