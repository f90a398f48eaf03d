#pragma once
#include <cstdint>

namespace Tov::Base::Tween {

// RECT: a user-interface rectangle transform; GENERAL: any transform.
enum class TovTweenMotionTransformType : int32_t { NONE = 0, RECT = 1, GENERAL = 2 };

}  // namespace Tov::Base::Tween
