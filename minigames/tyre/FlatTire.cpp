#include "minigames/tyre/FlatTire.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "minigames/tyre/Minigame2Game.h"

void FlatTire::describe(engine::ClassBuilder<FlatTire>& b) {
    b.Handler("OnInflated", &FlatTire::OnInflated);
}

void FlatTire::Start() {
    if (auto* game = GetComponentInParent<Minigame2Game>())
        animation = game->SceneAnimation();
    if (!animation)
        engine::Debug::LogError("FlatTire: no animation among the controller's children");
}

engine::AnimationState* FlatTire::State() const {
    engine::Animation* a = animation.Get();
    return a ? a->GetState(kClip) : nullptr;
}

float FlatTire::ClipLength() const {
    engine::AnimationState* s = State();
    return s ? s->length() : 0.0f;
}

bool FlatTire::Inflate(float fraction) {
    const float length = ClipLength();
    const float t = length * engine::Mathf::Clamp01(fraction);
    if (engine::Animation* a = animation.Get()) {
        a->Play(kClip);
        if (engine::AnimationState* s = State())
            s->SetTime(currentTime);
    }
    // Measured on the clip's share, as the press is answered; a clip of no length is full.
    const bool full = length <= 0 || currentTime / length + fraction >= 1;
    pendingTime_ = t;
    pendingFull_ = full;
    Invoke("OnInflated", t);
    return full;
}

void FlatTire::OnInflated() {
    currentTime += pendingTime_;
    const float length = ClipLength();
    // A press answered "full" fills the tyre even where the float sum falls a hair short
    // of the length (0.1 + 0.09 is 0.18999998 in float), so the game cannot stall.
    if (pendingFull_)
        currentTime = std::max(currentTime, length);
    if (engine::Animation* a = animation.Get())
        a->Stop();
    if (currentTime >= length) {
        engine::Debug::Log("Tyre repaired");
        DispatchMessage("TireRepaired");
    }
}
