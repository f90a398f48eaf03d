#pragma once
// A roadside building from the pool. Free buildings wait 5000 units above the place
// where they were made; an attached one stands on a placeholder of an attached patch
// (not parented: an attached patch never moves).
#include <cstdint>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Transform;
}

class Placeholder;

class Building : public engine::Behaviour {
public:
    enum class BuildingSize : int32_t { Large = 0, Small = 1 };

    static constexpr engine::Vector3 kHiddenOffset{0.0f, 5000.0f, 0.0f};

    BuildingSize size = BuildingSize::Large;  // set in the template
    engine::Ref<engine::Transform> ownTransform;
    int32_t poolGroup = -1;
    int32_t typeId = -1;
    engine::Vector3 hiddenPosition{0.0f};

    void AttachTo(Placeholder* placeHolder);
    void Detach();
    BuildingSize GetSize() const { return size; }

    void Awake() override;

    static void describe(engine::ClassBuilder<Building>&) {}
};
