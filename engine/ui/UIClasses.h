#pragma once

namespace engine {

// Registers the UI component classes with the ClassRegistry. Idempotent.
void RegisterUIClasses();

}  // namespace engine
