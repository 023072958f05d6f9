// Every sound of the pack, synthesised and encoded to MP3.
#pragma once

#include <string>

namespace gen {

void writeSounds(const std::string& dir);

}  // namespace gen
