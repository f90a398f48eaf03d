#pragma once
// A connector road piece with two entries and a free list of its own. Nothing in the game
// supplies or attaches one: a piece placed in a scene only registers itself.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/road/EntryMarker.h"

namespace engine {
class Transform;
}

class PatchConnectionPiece : public engine::Behaviour {
public:
    using OnActiveChange = engine::Event<PatchConnectionPiece*, bool>;

    OnActiveChange onActiveChange;
    engine::Ref<EntryMarker> entryA;
    engine::Ref<EntryMarker> entryB;
    engine::Ref<engine::Transform> ownTransform;
    bool active = false;

    static std::vector<engine::Ref<PatchConnectionPiece>> availablePieces;

    void AttachAndActivate(const engine::Vector3& worldPosition, const engine::Vector3& forward,
                           engine::Vector3& nextWorldPosition, engine::Vector3& nextForward);
    void DeActivate();
    bool IsActivated() const { return active; }
    static PatchConnectionPiece* GetAvailablePiece() { return nullptr; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void describe(engine::ClassBuilder<PatchConnectionPiece>&) {}
    static void ResetClassState() { availablePieces.clear(); }
};

// Reports the bus passing through its trigger in its own direction; nothing listens.
class PatchLoadMarker : public engine::Behaviour {
public:
    using OnTrigger = engine::Event<PatchLoadMarker*>;

    OnTrigger onTrigger;
    engine::Ref<EntryMarker> attachPoint;

    EntryMarker* GetAttachPoint() const { return attachPoint.Get(); }

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    static void describe(engine::ClassBuilder<PatchLoadMarker>&) {}
};
