// The particle definitions, in the engine's `key = value` emitter format.
#pragma once

#include <string>

namespace gen {

void writeParticles(const std::string& dir);

}  // namespace gen
