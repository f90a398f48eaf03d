#pragma once
// One finger on the screen as the input facade reports it for a frame.
#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};       // screen pixels, origin bottom left
    Vector2 deltaPosition{0, 0};  // since the previous frame's report; zero when Began
    float deltaTime = 0;          // unscaled seconds since the touch last moved (0 when Began)
    int tapCount = 1;             // taps of this finger at about the same place in quick succession
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
