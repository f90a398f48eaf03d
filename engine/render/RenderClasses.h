#pragma once

namespace engine {

// Registers the render module's component classes with the ClassRegistry, the
// built-in shaders and the module's class-wide resets. Idempotent.
void RegisterRenderClasses();

}  // namespace engine
