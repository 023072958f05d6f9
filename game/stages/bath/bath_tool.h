// The bath stage's three tools: their record and their fixed parameters.
#pragma once

#include <array>

#include "engine/geometry.h"
#include "engine/picture.h"
#include "stages/common/grooming_kit.h"

namespace bath {

enum class Tool { Soap, Shower, Dryer };

struct ToolParams {
    const char* picture;
    eng::Vec2 homePosition;
    eng::Vec2 heldOffset;  // the held picture is drawn this far from the finger
    eng::Vec2 flyOff;      // move-by in 1.0 s when the tool is finished
    const char* loopSound;  // looping while held; nullptr: none
};

inline constexpr std::array<ToolParams, 3> kToolParams = {{
    /* soap   */ {"p2_btn_soap.png", {948, 320}, {0, 50}, {1096, 0}, nullptr},
    /* shower */ {"p2_sower.png", {548, 850}, {0, 250}, {1096, 0}, "m_shower.mp3"},
    /* dryer  */ {"p1_btn_dryer.png", {948, 320}, {0, 50}, {1644, 0}, "m_dryer.mp3"},
}};

// The tools' pictures, in the order a child uses them.
inline constexpr std::array<const char*, 3> kToolsInOrder = {kToolParams[0].picture, kToolParams[1].picture,
                                                             kToolParams[2].picture};

constexpr const ToolParams& paramsOf(Tool t) { return kToolParams[static_cast<size_t>(t)]; }

// The dryer waits this far to the right of its home until the shower is done.
inline constexpr eng::Vec2 kDryerWaitingShift{1000, 0};

}  // namespace bath

using BathTool = kit::GroomingTool;
