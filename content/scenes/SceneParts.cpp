/*
 * Creates single scene objects under a parent and returns them, so that a caller can grow a tree
 * by passing one result's transform as the next parent.
 */
#include "content/scenes/SceneParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace content {

engine::GameObject* Node(const std::string& name, engine::Transform* parent, const engine::Vector3& localPosition) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(localPosition);
    return o;
}

// Parents first, then sets position and scale, so both are read in the parent's frame; rotation is
// not touched.
engine::GameObject* Part(engine::PrimitiveType type, const engine::Color& color, const std::string& name,
                         engine::Transform* parent, const engine::Vector3& localPosition,
                         const engine::Vector3& scale) {
    engine::GameObject* o = engine::CreatePrimitive(type, color, name);
    o->transform()->SetParent(parent, false);
    o->transform()->SetLocalPosition(localPosition);
    o->transform()->SetLocalScale(scale);
    return o;
}

}  // namespace content
