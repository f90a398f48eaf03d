#pragma once
// The framework bridge of the scene that follows the start-up scene (the menu).
namespace engine {
class GameObject;
}

namespace content {

// Adds the objects "TovFrameworkHandler" (with the bridge, which launches the framework)
// and "IntroSceneMessenger" to the scene being built, and returns the handler's object.
engine::GameObject* AddFrameworkBridge();

}  // namespace content
