#pragma once
// The bus's engine trunk: its clip "open_close" runs from open (start) to closed (end).
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Animation;
class AnimationState;
}  // namespace engine

class BusTrunk : public engine::Behaviour {
public:
    static constexpr const char* kClip = "open_close";

    engine::AnimationState* animState = nullptr;  // owned by the animation; read through State()
    bool startOpen = true;

    void Open();
    void Close();
    void SetAtStart();
    void SetAtEnd();
    void SetOnTimeLine(float normalizedTime);
    engine::AnimationState* State() const;

    void Start() override;

    static void describe(engine::ClassBuilder<BusTrunk>&) {}

private:
    engine::Animation* Player() const;
    void PlayFrom(float normalizedTime, float speed);
};
