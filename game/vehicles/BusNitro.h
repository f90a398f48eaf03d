#pragma once
// The upward swipe on the rear view that boosts the bus, with its rising and fading
// nitro sound.
#include <limits>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"

namespace engine {
class AudioSource;
class Camera;
}  // namespace engine
class AudioVolumeControl;
class Bus;

class BusNitro : public engine::Behaviour {
public:
    float acceptableVertAngle = 20.0f;
    float minSwipeDistance = 0.1f;
    float maxSwipeTime = 0.3f;
    engine::Vector3 swipeStartPosition{0, 0, 0};
    engine::Ref<engine::Camera> ownCamera;
    float swipeStartTime = -std::numeric_limits<float>::infinity();
    engine::Ref<Bus> bus;
    engine::Ref<engine::Transform> cameraTransform;
    float boostMinAIDistance = 30.0f;
    engine::Ref<engine::AudioSource> sound;
    float minSoundPitch = 0.5f;
    float maxSoundPitch = 3.0f;
    float pitchPerSecond = 3.0f;
    float lastBoostTime = -std::numeric_limits<float>::infinity();
    engine::Ref<AudioVolumeControl> volume;
    float fadePerSecond = 0.7f;

    // Where the AI car is, when there is one (the AI car registers it); without it
    // nothing blocks a boost.
    static inline engine::Ref<engine::Transform> aiCarTransform;

    void OnTouchAnywhere(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);
    // The swipe end test on camera-frame points, also callable without touches.
    bool TryBoost(const engine::Vector3& endInCameraFrame);
    // A screen point on the plane one unit in front of the camera, in its own frame.
    engine::Vector3 ToCameraFrame(const engine::Vector2& screen) const;

    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<BusNitro>& b);
    static void ResetClassState() { aiCarTransform = nullptr; }
};
