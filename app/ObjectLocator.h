#pragma once
// Finds the objects that --track and the script's *obj commands name: an object
// name, or "@Type" for the first object carrying a component of that registered type.
#include <optional>
#include <string>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
}

namespace app {

class ObjectLocator {
public:
    // First match in creation order, inactive objects included; null if none.
    static engine::GameObject* Find(const std::string& nameOrType);
    // Where the object shows on the screen: its renderer's bounds centre (else its
    // position) through the enabled camera with the highest depth whose culling mask
    // holds the object's layer. None when no such camera sees it in front.
    static std::optional<engine::Vector2> ScreenPosition(const engine::GameObject& object);
};

}  // namespace app
