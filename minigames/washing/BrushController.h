#pragma once
// The touch handle of one wash brush: a sideways swipe over it spins the brush.
#include "engine/core/ClassRegistry.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class ParticleSystem;
}
class Brush;

class BrushController : public DispatchingBehaviour {
public:
    int fingerid = -1;
    engine::Ref<Brush> brush;
    engine::Ref<engine::ParticleSystem> particleSystem;

    void OnTouch(const engine::Value& touch);
    void OnTouchMove(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);
    void OnCleanStart();
    void OnCleanStop();
    void DeactivateBrush();
    void ActivateBrush();
    void Release();

    void Awake() override;

    static void describe(engine::ClassBuilder<BrushController>& b);
};
