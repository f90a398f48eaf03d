/*
 * Kinds of motion a request can ask for; the queue logs and skips NONE.
 */
#pragma once
#include <cstdint>

namespace Tov::Base::Tween {

enum class TovTweenMotionType : int32_t { NONE = 0, MOVE = 1, SCALE = 2, ROTATE = 3, SHAKE = 4 };

}  // namespace Tov::Base::Tween
