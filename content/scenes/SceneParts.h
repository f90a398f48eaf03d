#pragma once
// The two smallest builders of scene content: an empty named node, and a coloured primitive
// placed and scaled under a parent.
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Primitives.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

engine::GameObject* Node(const std::string& name, engine::Transform* parent, const engine::Vector3& localPosition);
engine::GameObject* Part(engine::PrimitiveType type, const engine::Color& color, const std::string& name,
                         engine::Transform* parent, const engine::Vector3& localPosition,
                         const engine::Vector3& scale);

}  // namespace content
