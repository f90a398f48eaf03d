/*
 * Arms, shows and removes the hint through events and delayed calls. Start discards an unwanted
 * object, or hides it at scale 0 and subscribes; Show arms it once and schedules PlayAnimation,
 * which restores the scale and starts the clip. A coroutine then counts clip lengths and destroys
 * the object, whose OnDestroy drops the subscriptions. alreadyShown is shared by the whole class,
 * so arming one hint rules out those started later.
 */
#include "game/controls/TutorialAnimation.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/controls/BusInsideCamera.h"
#include "game/controls/NewGearShifter.h"
#include "game/flow/DrivingGame.h"
#include "game/situations/StopSituation.h"

void TutorialAnimation::describe(engine::ClassBuilder<TutorialAnimation>& b) {
    b.Handler("PlayAnimation", &TutorialAnimation::PlayAnimation);
}

void TutorialAnimation::Start() {
    // Saved before the scale is set to 0 below, since PlayAnimation needs it to bring the hint
    // back.
    origScale = transform()->localScale();
    const bool tiltMode = DrivingGame::steeringMode == DrivingGame::SteeringMode::Tilt;
    // Leaves before instance is set, so a discarded object cannot replace the hint in use.
    if (alreadyShown || isTiltTutorial != tiltMode) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    lever_ = NewGearShifter::GetInstance();
    if (NewGearShifter* lever = lever_.Get())
        lever->onThrottleButtonToggle.Add(this, &TutorialAnimation::Show);
    transform()->SetLocalScale(engine::Vector3(0));
    insideCamera_ = BusInsideCamera::GetInstance();
    if (BusInsideCamera* inside = insideCamera_.Get())
        inside->onToggleVisible.Add(this, &TutorialAnimation::OnInsideCameraToggle);
}

void TutorialAnimation::OnDestroy() {
    // Uses the references saved in Start, so it unsubscribes from the same objects it joined; both
    // are empty if Start discarded this one.
    if (NewGearShifter* lever = lever_.Get())
        lever->onThrottleButtonToggle.Remove(this, &TutorialAnimation::Show);
    StopSituation::onBusDrivingInAny.Remove(this, &TutorialAnimation::OnBusDrivingIntoStopSituation);
    if (BusInsideCamera* inside = insideCamera_.Get())
        inside->onToggleVisible.Remove(this, &TutorialAnimation::OnInsideCameraToggle);
}

void TutorialAnimation::Show(bool on) {
    if (alreadyShown || !on)
        return;
    alreadyShown = true;
    // Added only now, so a pull-in before the hint is armed does not remove it.
    StopSituation::onBusDrivingInAny.Add(this, &TutorialAnimation::OnBusDrivingIntoStopSituation);
    Invoke("PlayAnimation", 2.0f);
}

void TutorialAnimation::PlayAnimation() {
    TutorialAnimation* hint = instance.Get();
    (hint ? hint : this)->PlayAndDestroyAfterLoops(numLoops);
    if (NewGearShifter* lever = lever_.Get())
        lever->onThrottleButtonToggle.Remove(this, &TutorialAnimation::Show);
    transform()->SetLocalScale(origScale);
}

float TutorialAnimation::ClipLength() const {
    auto* anim = gameObject()->GetComponent<engine::Animation>();
    return anim && anim->clip() ? anim->clip()->length() : 0.0f;
}

bool TutorialAnimation::StartLooping() {
    auto* anim = gameObject()->GetComponent<engine::Animation>();
    if (!anim || !anim->clip())
        return true;  // nothing to play: the count still removes the hint
    if (anim->IsPlaying(anim->clip()->name()))
        return false;
    // The counter only waits and does not restart the clip, so the clip must loop by itself.
    if (engine::AnimationState* state = anim->GetState(anim->clip()->name()))
        state->SetWrapMode(engine::WrapMode::Loop);
    anim->Play(anim->clip()->name());
    return true;
}

void TutorialAnimation::PlayAndDestroyAfterLoops(int loop) {
    if (StartLooping())
        StartCoroutine(CountLoops(loop));
}

void TutorialAnimation::PlayAndDestroyAfterSeconds(float seconds) {
    if (StartLooping())
        StartCoroutine(DestroyAfter(seconds));
}

engine::Routine TutorialAnimation::CountLoops(int loop) {
    // Each pass waits one clip length before counting: with 2 loops and a 1.5 s clip, the object
    // goes after 3 s. Without a clip the waits are 0 s long.
    co_await engine::Seconds{ClipLength()};
    loop -= 1;
    if (loop <= 0)
        engine::Destroy(gameObject());
    else
        StartCoroutine(CountLoops(loop));
}

engine::Routine TutorialAnimation::DestroyAfter(float seconds) {
    co_await engine::Seconds{seconds};
    engine::Destroy(gameObject());
}

void TutorialAnimation::OnInsideCameraToggle(bool on) {
    if (on)
        engine::Destroy(gameObject());
}

void TutorialAnimation::OnBusDrivingIntoStopSituation(StopSituation* /*situation*/) {
    // Drops the delayed call in case its 2 s are not over yet.
    CancelInvoke("PlayAnimation");
    engine::Destroy(gameObject());
}
