#pragma once
// A building spot on a patch; the patch sets a pooled building of its size on it.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/road/Building.h"

namespace engine {
class Transform;
class Renderer;
}  // namespace engine

class Placeholder : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> ownTransform;
    Building::BuildingSize size = Building::BuildingSize::Large;  // set in the scene
    engine::Ref<engine::Renderer> markerRenderer;                 // the editor's marker, hidden at start

    engine::Transform* GetTransform() const;
    Building::BuildingSize GetSize() const { return size; }

    void Awake() override;
    void Start() override;

    static void describe(engine::ClassBuilder<Placeholder>&) {}
};
