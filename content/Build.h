#pragma once
// The build: every class the build's scenes use, and its scenes in build-index order.

namespace content {

// Registers the engine modules' classes, content's own, and adds the build's scenes
// to the scene manager (the game's scenes first, the "sandbox" last). Call once per world.
void RegisterBuild();

}  // namespace content
