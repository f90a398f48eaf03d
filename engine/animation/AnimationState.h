#pragma once
// One clip's playback on an Animation component: time, speed, weight, wrap and layer.
#include <string>

#include "engine/animation/AnimationClip.h"

namespace engine {

class Animation;

class AnimationState {
public:
    AnimationState(Animation* owner, AnimationClipPtr clip, std::string name);

    const std::string& name() const { return name_; }
    const AnimationClipPtr& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length() : 0.0f; }

    // Seconds since the start; keeps growing past the end for looping and clamped clips.
    float time() const { return static_cast<float>(time_); }
    // Moving the time does not fire the events it jumps over; events exactly at the
    // new time fire when playback moves on from it.
    void SetTime(float seconds);
    float normalizedTime() const;
    void SetNormalizedTime(float t);

    // A speed change made by an event handler holds the state at that event's time.
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    float weight() const { return weight_; }
    void SetWeight(float weight);

    // Default takes the clip's, then the component's, then Once.
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
    WrapMode EffectiveWrapMode() const;

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Playing: it advances and contributes to the pose.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

private:
    friend class Animation;
    void FadeTo(float target, float length, bool stopAtZero);
    void Halt();  // stops and rewinds

    Animation* owner_;
    AnimationClipPtr clip_;
    std::string name_;
    double time_ = 0;
    float speed_ = 1;
    float weight_ = 0;
    WrapMode wrapMode_ = WrapMode::Default;
    int layer_ = 0;
    bool enabled_ = false;

    bool fresh_ = true;  // events at the current time are still due
    bool fading_ = false;
    float fadeTarget_ = 0;
    float fadeRate_ = 0;
    bool stopAtZero_ = false;
    bool ending_ = false;      // a Once clip reached its end this frame
    unsigned generation_ = 0;  // bumped by every jump (play, stop, rewind, time set)
    bool removed_ = false;
};

}  // namespace engine
