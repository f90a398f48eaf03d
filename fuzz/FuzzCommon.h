#pragma once
// Shared by the fuzz targets: quiet logs (stderr would slow every run down).
#include "engine/core/Log.h"

namespace fuzzing {
inline void Quiet() {
    static bool done = false;
    if (!done) {
        done = true;
        engine::Debug::SetStderr(false);
    }
}
}  // namespace fuzzing
