#pragma once
// Copies a box, sphere or capsule collider onto another object.
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"

class ColliderHelper {
public:
    // Adds a collider of the source's kind to target; other kinds (mesh) add nothing.
    static void CopyColliderTo(engine::Collider* source, engine::GameObject* target);

private:
    static void Copy(engine::BoxCollider* source, engine::GameObject* target);
    static void Copy(engine::SphereCollider* source, engine::GameObject* target);
    static void Copy(engine::CapsuleCollider* source, engine::GameObject* target);
    static void CopyCommon(const engine::Collider* source, engine::Collider* copy);
};
