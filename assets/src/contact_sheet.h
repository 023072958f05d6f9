// A contact sheet of the pack: the chosen animals assembled from their layer pictures in
// the three stages, to check by eye that the layers line up.
#pragma once

#include <string>
#include <vector>

namespace gen {

void writeContactSheet(const std::string& dataDir, const std::string& out, const std::vector<int>& animals);

// The six groomed animals side by side, black on white: can each be named from its outline?
void writeSilhouettes(const std::string& dataDir, const std::string& out);

}  // namespace gen
