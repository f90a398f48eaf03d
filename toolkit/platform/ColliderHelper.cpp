/*
 * Finds the source's concrete shape by dynamic cast, then adds a new collider of that shape to the
 * target and fills it in. The shape overloads copy the geometry and leave material, trigger flag
 * and enabled state to CopyCommon. Each call adds another collider, since nothing looks for one
 * already on the target.
 */
#include "toolkit/platform/ColliderHelper.h"

#include "engine/core/Log.h"

using engine::GameObject;

void ColliderHelper::CopyColliderTo(engine::Collider* source, GameObject* target) {
    // A missing source is passed over quietly. This test must come before the one for the target,
    // whose log line reads the source's name.
    if (!source)
        return;
    if (!target) {
        engine::Debug::LogError("ColliderHelper: no target object for the copy of " + source->name());
        return;
    }
    if (auto* box = dynamic_cast<engine::BoxCollider*>(source))
        Copy(box, target);
    else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(source))
        Copy(sphere, target);
    else if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(source))
        Copy(capsule, target);
}

void ColliderHelper::Copy(engine::BoxCollider* source, GameObject* target) {
    auto* copy = target->AddComponent<engine::BoxCollider>();
    copy->SetCenter(source->center());
    copy->SetSize(source->size());  // the same extents
    CopyCommon(source, copy);
}

void ColliderHelper::Copy(engine::SphereCollider* source, GameObject* target) {
    auto* copy = target->AddComponent<engine::SphereCollider>();
    copy->SetCenter(source->center());
    copy->SetRadius(source->radius());
    CopyCommon(source, copy);
}

void ColliderHelper::Copy(engine::CapsuleCollider* source, GameObject* target) {
    auto* copy = target->AddComponent<engine::CapsuleCollider>();
    copy->SetCenter(source->center());
    copy->SetDirection(source->direction());
    // The radius first: the height is never less than two radii.
    copy->SetRadius(source->radius());
    copy->SetHeight(source->height());
    CopyCommon(source, copy);
}

// Called last by each shape overload, so the enabled state is set once the geometry is in place; a
// disabled source gives a disabled copy.
void ColliderHelper::CopyCommon(const engine::Collider* source, engine::Collider* copy) {
    copy->SetMaterial(source->material());
    copy->SetIsTrigger(source->isTrigger());
    copy->SetEnabled(source->enabled());
}
