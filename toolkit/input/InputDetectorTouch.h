#pragma once
// The record passed with every touch message; one per processed touch and frame,
// shared by all messages of that touch (receivers may keep it).
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

class InputDetectorBehaviour;

struct InputDetectorTouch {
    int32_t fingerId = 0;            // 0 for the mouse
    engine::Vector2 position{0, 0};  // screen pixels, origin bottom left
    // The detector that handled the touch (hit, alive, enabled and, for moves,
    // detecting moves); none otherwise.
    engine::Ref<InputDetectorBehaviour> source;
    engine::Vector3 worldPosition{0, 0, 0};  // the hit point when source is set, else zero
};
