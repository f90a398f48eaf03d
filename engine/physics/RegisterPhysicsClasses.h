#pragma once

namespace engine {

// Registers the physics components with the class registry (names, factories).
void RegisterPhysicsClasses();

}  // namespace engine
