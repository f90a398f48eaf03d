#pragma once
// The bus of the refuelling scene: it drives up to the pump and shows its mood.
#include "engine/core/ClassRegistry.h"
#include "engine/math/Math.h"
#include "toolkit/DispatchingBehaviour.h"

class BusFace;

class EmptyBus : public DispatchingBehaviour {
public:
    static constexpr float kMoveTime = 3.0f;

    engine::Ref<BusFace> face;

    // Ease-out cubic in 3 s; "OnPositionReached" reaches the listeners on arrival.
    void MoveTo(const engine::Vector3& position);
    void OnPositionReached();
    void TurnHappy();
    void TurnSad();

    void Awake() override;

    static void describe(engine::ClassBuilder<EmptyBus>& b);
};
