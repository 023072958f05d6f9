// The copies of a store kept aside as damaged ("<store>.damaged-<time>[-n]", with their side
// files beside them), so a grown-up can be told of them and download them.
#pragma once

#include <string>
#include <vector>

namespace eng::web {

// The kept copies' paths (main files only), oldest first.
std::vector<std::string> damagedCopies(const std::string& storePath);

}  // namespace eng::web
