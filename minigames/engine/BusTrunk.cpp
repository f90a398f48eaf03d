/*
 * Moves the trunk by placing or playing one clip at a normalized time, where 0 is open and 1 is
 * closed. Closing plays forward from 0 and opening plays the same clip backward from 1, both
 * through PlayFrom().
 */
#include "minigames/engine/BusTrunk.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

engine::Animation* BusTrunk::Player() const {
    return GetComponentInChildren<engine::Animation>(true);
}

engine::AnimationState* BusTrunk::State() const {
    engine::Animation* a = Player();
    return a ? a->GetState(kClip) : nullptr;
}

void BusTrunk::Start() {
    animState = State();
    if (!animState)
        engine::Debug::LogError("BusTrunk: no clip \"open_close\" on " + gameObject()->ToString());
    SetOnTimeLine(startOpen ? 0.0f : 1.0f);
}

void BusTrunk::SetOnTimeLine(float normalizedTime) {
    engine::Animation* a = Player();
    engine::AnimationState* s = State();
    if (!a || !s)
        return;
    // The clip has to be playing to be sampled; Sample() applies the pose at once and Stop() keeps
    // it from running on.
    a->Play(kClip);
    s->SetNormalizedTime(normalizedTime);
    a->Sample();
    a->Stop();
}

void BusTrunk::SetAtStart() { SetOnTimeLine(0); }
void BusTrunk::SetAtEnd() { SetOnTimeLine(1); }

void BusTrunk::PlayFrom(float normalizedTime, float speed) {
    engine::Animation* a = Player();
    engine::AnimationState* s = State();
    if (!a || !s)
        return;
    SetOnTimeLine(normalizedTime);
    s->SetSpeed(speed);
    a->Play(kClip);
    // Set once more because SetOnTimeLine() ended in Stop() and the clip was started anew; opening
    // at speed -1 has to begin at 1.
    s->SetNormalizedTime(normalizedTime);
}

void BusTrunk::Close() { PlayFrom(0, 1); }
void BusTrunk::Open() { PlayFrom(1, -1); }
