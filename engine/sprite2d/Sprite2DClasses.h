#pragma once

namespace engine {

// Registers Sprite, AnimatedSprite and TextMesh with the ClassRegistry and the
// module's class-wide resets (the pixel-perfect settings). Idempotent.
void RegisterSprite2DClasses();

}  // namespace engine
