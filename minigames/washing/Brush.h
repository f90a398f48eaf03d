#pragma once
// A spinning wash brush: flicked to a speed, it slows by 500 degrees per second every
// second and washes ("OnCleanStart" / "OnCleanStop") while faster than 500.
#include "engine/core/ClassRegistry.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class AudioSource;
}

class Brush : public DispatchingBehaviour {
public:
    static constexpr float MAX_SPIN_SPEED = 1000;
    static constexpr float WASH_SPEED_THRESHOLD = 500;
    static constexpr float SPEEDUP = 500;
    static constexpr const char* kSpinningClip = "spinning";

    float currentSpeed = 0;
    float deceleration = -500;
    bool washing = false;
    bool spinning = false;
    engine::Ref<engine::AudioSource> sound;

    void Spin(float speed);
    void Activate();
    void Deactivate();
    void SpeedUp(float v);
    void AlterSpinAcceleration(float v);
    void StopSpinningClip();

    void Awake() override;
    void Update() override;

    static void describe(engine::ClassBuilder<Brush>& b);

private:
    void SetRelativeVolume(float v);
};
