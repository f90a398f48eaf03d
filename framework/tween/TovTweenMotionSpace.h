/*
 * Selects which position a move animates; scale and rotate requests carry NONE.
 */
#pragma once
#include <cstdint>

namespace Tov::Base::Tween {

enum class TovTweenMotionSpace : int32_t { NONE = 0, LOCAL = 1, GLOBAL = 2 };

}  // namespace Tov::Base::Tween
