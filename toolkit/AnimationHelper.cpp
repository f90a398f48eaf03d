/*
 * Writes a speed, time or fraction to an animation's states, and for the posing calls samples the
 * result at once. The shorter overloads pass fixed defaults to the fuller ones, which do the work.
 * A null animation is logged and otherwise ignored.
 */
#include "toolkit/AnimationHelper.h"

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"

namespace {

// The operation name goes into the log line, so a call through SetToEnd is reported as
// SetToPercentage.
bool Present(engine::Animation* animation, const char* operation) {
    if (animation)
        return true;
    engine::Debug::LogError(std::string("AnimationHelper.") + operation + ": no animation");
    return false;
}

}  // namespace

void AnimationHelper::SetPlaySpeed(engine::Animation* animation, float speed) {
    if (!Present(animation, "SetPlaySpeed"))
        return;
    for (engine::AnimationState* s : animation->states()) s->SetSpeed(speed);
}

void AnimationHelper::SetPlaySpeed(engine::Animation* animation, float speed,
                                   const std::string& animationName) {
    SetPlaySpeed(animation, speed, animationName, false);
}

void AnimationHelper::SetPlaySpeed(engine::Animation* animation, float speed,
                                   const std::string& animationName, bool notAnimationName) {
    if (!Present(animation, "SetPlaySpeed"))
        return;
    // The flag inverts the match. For "run" with false, only states named "run" satisfy true !=
    // false; with true, "run" gives true != true and is skipped, while the others give false !=
    // true and get the speed. An unknown name with false changes nothing.
    for (engine::AnimationState* s : animation->states())
        if ((s->name() == animationName) != notAnimationName)
            s->SetSpeed(speed);
}

// Times are written before Sample so that the pose comes from them, and Stop is last. An animation
// that is already playing is not started again.
void AnimationHelper::SetToTime(engine::Animation* animation, float time) {
    if (!Present(animation, "SetToTime"))
        return;
    if (!animation->isPlaying())
        animation->Play();
    for (engine::AnimationState* s : animation->states()) s->SetTime(time);
    animation->Sample();
    animation->Stop();
}

void AnimationHelper::SetToPercentage(engine::Animation* animation, float percentage) {
    if (!Present(animation, "SetToPercentage"))
        return;
    if (!animation->isPlaying())
        animation->Play();
    for (engine::AnimationState* s : animation->states()) s->SetNormalizedTime(percentage);
    animation->Sample();
    animation->Stop();
}

void AnimationHelper::SetToEnd(engine::Animation* animation) {
    // Normalized time runs from 0 to 1, so 1 is the end of each clip whatever its length.
    SetToPercentage(animation, 1.0f);
}

void AnimationHelper::SetToPercentageAndPlay(engine::Animation* animation, float percentage) {
    // The speed of 1 replaces one set earlier through SetPlaySpeed.
    SetToPercentageAndPlay(animation, percentage, 1.0f);
}

void AnimationHelper::SetToPercentageAndPlay(engine::Animation* animation, float percentage, float speed) {
    if (!Present(animation, "SetToPercentageAndPlay"))
        return;
    animation->Play();
    for (engine::AnimationState* s : animation->states()) {
        s->SetNormalizedTime(percentage);
        s->SetSpeed(speed);
    }
    animation->Sample();
}

// Also puts every state back to speed 1; use SetPlaySpeed afterwards for another rate.
void AnimationHelper::SetToTimeAndPlay(engine::Animation* animation, float time) {
    if (!Present(animation, "SetToTimeAndPlay"))
        return;
    animation->Play();
    for (engine::AnimationState* s : animation->states()) {
        s->SetTime(time);
        s->SetSpeed(1.0f);
    }
    animation->Sample();
}
