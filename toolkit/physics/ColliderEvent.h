#pragma once
// One forwarded contact of a ColliderEventListener2, shared by all its listeners.
#include <optional>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

class ColliderEventListener2;

class ColliderEvent {
public:
    // collisionIn is none for trigger contacts; colliderIn is none for collision contacts.
    ColliderEvent(ColliderEventListener2* sourceIn, engine::Collider* colliderIn,
                  const engine::Collision* collisionIn);

    // Each reads none once its object has been destroyed.
    ColliderEventListener2* source() const;
    engine::Collider* collider() const;
    const engine::Collision* collision() const { return _collision ? &*_collision : nullptr; }

private:
    engine::Ref<ColliderEventListener2> _source;
    engine::Ref<engine::Collider> _collider;
    std::optional<engine::Collision> _collision;
};
