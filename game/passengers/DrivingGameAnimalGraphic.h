/*
 * Holds the clips, shaders and handles that state changes work on; renderers and lightCollector
 * are filled in Start, while the cheer fields carry a choice from Cheer to its delayed CheerDone.
 */
#pragma once
// The body of an animal: which clip it plays in each state, its cheers, and the look it
// has inside the bus.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {
class Animation;
class AnimationClip;
class Renderer;
class Shader;
}  // namespace engine
class DrivingGameAnimal;

class DrivingGameAnimalGraphic : public engine::Behaviour {
public:
    using ClipPtr = std::shared_ptr<engine::AnimationClip>;

    engine::Ref<engine::Animation> animation;
    ClipPtr sitClip, standClip, walkClip, sittingClip, holdClip, cheerSit, cheerStand;
    engine::Ref<DrivingGameAnimal> control;
    engine::Ref<engine::Transform> ownTransform;
    // An object of its own, not the animal: inside the bus the renderers use it as their probe
    // anchor, and its position is relative to the bus.
    engine::Ref<engine::Transform> lightCollector;
    engine::Ref<engine::Transform> busTransform;
    std::string normalShader = "Diffuse";
    // When this equals normalShader, the inside look changes neither shader nor tint.
    std::string inBusShader = "Diffuse";
    std::vector<engine::Ref<engine::Renderer>> renderers;
    bool renderersCollected = false;
    bool updateLightCollector = false;
    engine::Color inBusShaderColor{86.0f / 255.0f, 86.0f / 255.0f, 86.0f / 255.0f, 1.0f};
    // This and the fade time are set by each Cheer before the delayed call that reads them.
    ClipPtr clipAfterCheer;
    float fadeTimeAfterCheer = 0.0f;

    engine::Animation* GetAnimation() const;
    void Cheer(bool stand);
    void OnControlStateChange(DrivingGameAnimal* animal);
    void ToggleLightProbes(int state);
    void CheerDone();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<DrivingGameAnimalGraphic>& b);

private:
    void FadeTo(const ClipPtr& clip, float time);
};
