#pragma once
// Shared by the fuzz targets: quiet logs (stderr would slow every run down), and the log's
// capture emptied before each input (it keeps every line, which over millions of inputs
// would fill the memory).
#include "engine/core/Log.h"

namespace fuzzing {
inline void Quiet() {
    static bool done = false;
    if (!done) {
        done = true;
        engine::Debug::SetStderr(false);
    }
    engine::Debug::ClearCapture();
}
}  // namespace fuzzing
