#pragma once
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

// One seedable source for the whole process.
class Random {
public:
    static void InitState(uint32_t seed);
    static float value();                      // [0, 1]
    static float Range(float min, float max);  // inclusive at both ends
    static int Range(int min, int max);        // min inclusive, max exclusive; min when max <= min
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static Quaternion rotation();
};

}  // namespace engine
