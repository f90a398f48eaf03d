#pragma once

namespace engine {

// The input module has no component classes; kept so that every library has its
// registration call. Idempotent.
void RegisterInputClasses();

}  // namespace engine
