#pragma once
// A loose engine part: dragged with the physics drag onto its place (the trigger volume
// "position_" + the part's name), where it snaps in.
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/math/Math.h"
#include "toolkit/DispatchingBehaviour.h"

class EnginePlaceholder;
class PhysDrag;

class EnginePart : public DispatchingBehaviour {
public:
    static constexpr const char* kPlacePrefix = "position_";
    static constexpr float kSnapTime = 0.5f;

    engine::Ref<EnginePlaceholder> placeholder;
    engine::Vector3 scaleOnEngine{1};
    engine::Ref<PhysDrag> drag;
    bool dragged = false;

    void OnTouch(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);
    void Back(const engine::Vector3& position);
    void JumpOff(float velocity);
    void FitScaleOnDepth();
    void OnBackAnimationOver();
    void RecordPositionOnEngine(EnginePlaceholder* place);

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

    static void describe(engine::ClassBuilder<EnginePart>& b);
};
