/*
 * Keeps the playback position, weight and fade of one clip for its owning component. A jump
 * (SetTime, a real change in SetEnabled, or Halt) marks events at the current time as due again,
 * clears ending_ and bumps generation_, so that a change of position can be told from normal
 * advance. FadeTo records a target and rate, or applies the target at once.
 */
#include "engine/animation/AnimationState.h"

#include <cmath>

#include "engine/animation/Animation.h"

namespace engine {

AnimationState::AnimationState(Animation* owner, AnimationClipPtr clip, std::string name)
    : owner_(owner), clip_(std::move(clip)), name_(std::move(name)) {
    if (clip_)
        wrapMode_ = clip_->wrapMode;
}

void AnimationState::SetTime(float seconds) {
    time_ = std::isfinite(seconds) ? seconds : 0.0;
    fresh_ = true;
    ending_ = false;
    ++generation_;
}

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0 ? static_cast<float>(time_ / len) : 0.0f;
}

void AnimationState::SetNormalizedTime(float t) {
    SetTime(t * length());
}

void AnimationState::SetWeight(float weight) {
    // Setting a weight directly cancels a running fade, which would otherwise still count as
    // active.
    weight_ = weight;
    fading_ = false;
}

WrapMode AnimationState::EffectiveWrapMode() const {
    if (wrapMode_ != WrapMode::Default)
        return wrapMode_;
    if (owner_ && owner_->wrapMode != WrapMode::Default)
        return owner_->wrapMode;
    return WrapMode::Once;
}

void AnimationState::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    // The owner is told while enabled_ is still true; Halt keeps the same order.
    if (!enabled && owner_)
        owner_->OnStateStopping();
    enabled_ = enabled;
    fresh_ = true;
    ending_ = false;
    ++generation_;
}

void AnimationState::FadeTo(float target, float length, bool stopAtZero) {
    stopAtZero_ = stopAtZero;
    fadeTarget_ = target;
    // A zero, negative or NaN length takes effect immediately, which also keeps the division below
    // valid.
    if (!(length > 0) || weight_ == target) {
        weight_ = target;
        fading_ = false;
        if (stopAtZero && target <= 0)
            Halt();
        return;
    }
    // The rate has no sign: from 1 to 0.25 over 0.5 seconds it is 1.5 per second, and the
    // direction follows from fadeTarget_.
    fadeRate_ = std::fabs(target - weight_) / length;
    fading_ = true;
}

void AnimationState::Halt() {
    if (enabled_ && owner_)
        owner_->OnStateStopping();
    enabled_ = false;
    time_ = 0;
    weight_ = 0;
    fading_ = false;
    ending_ = false;
    fresh_ = true;
    ++generation_;
}

}  // namespace engine
