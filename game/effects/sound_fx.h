// Sound effects as the game plays them: once, pitch 1.0, pan 0.0, gain 1.0 unless looping.
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/sound.h"

inline void playEffect(const std::string& file) { eng::boundEngine().sound().playEffect(file, {}); }
inline void playLoop(const std::string& file) { eng::boundEngine().sound().playEffect(file, {.loop = true}); }
inline void stopAllEffects() { eng::boundEngine().sound().stopEffects(); }
