/*
 * Sets each audio source's volume to the product of its control's fade volume, the global volume
 * of its kind and its ceiling. Started controls enter a class-wide list through which the global
 * setters reach them; the setters also store the value, so a control that starts later picks it up
 * in Start. FadeIn and FadeOut only set up a fade, and Update advances it frame by frame.
 */
#include "toolkit/audio/AudioVolumeControl.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace {

struct ClassState {
    std::vector<engine::Ref<AudioVolumeControl>> instances;
    float soundVolume = 1.0f;
    float musicVolume = 1.0f;
};

ClassState& State() {
    static ClassState state;
    return state;
}

// Dead entries (controls destroyed without OnDestroy, e.g. with their world) drop out.
std::vector<AudioVolumeControl*> LiveInstances() {
    auto& list = State().instances;
    std::erase_if(list, [](const engine::Ref<AudioVolumeControl>& r) { return !r; });
    std::vector<AudioVolumeControl*> live;
    for (auto& r : list) live.push_back(r.Get());
    return live;
}

}  // namespace

void AudioVolumeControl::ResetClassState() {
    State() = ClassState{};
}

const std::vector<engine::Ref<AudioVolumeControl>>& AudioVolumeControl::instances() {
    LiveInstances();
    return State().instances;
}

void AudioVolumeControl::SetSoundVolume(float v) {
    State().soundVolume = v;
    for (AudioVolumeControl* c : LiveInstances()) c->_setSoundVolume(v);
}

void AudioVolumeControl::SetMusicVolume(float v) {
    State().musicVolume = v;
    for (AudioVolumeControl* c : LiveInstances()) c->_setMusicVolume(v);
}

float AudioVolumeControl::getSoundVolume() {
    return State().soundVolume;
}

float AudioVolumeControl::getMusicVolume() {
    return State().musicVolume;
}

void AudioVolumeControl::SetRelativeVolume(float v) {
    fadeVolume = v;
    ApplyBoth();
}

// The speed is signed and spreads the remaining distance over the whole duration: from 0.25 to 1
// in 3 seconds gives 0.25 per second.
void AudioVolumeControl::StartFade(float target, float duration) {
    fadeTarget = target;
    fading = true;
    if (!(duration > 0.0f)) {
        // A speed of x / 0 would be infinite or NaN and poison the volume.
        fadeSpeed = 0.0f;
        fadeVolume = target;
        ApplyBoth();
        return;
    }
    fadeSpeed = (target - fadeVolume) / duration;
}

void AudioVolumeControl::FadeIn(float duration) {
    StartFade(1.0f, duration);
}

void AudioVolumeControl::FadeOut(float duration, bool destroyAfter) {
    destroyAfterFade = destroyAfter;
    StartFade(0.0f, duration);
}

void AudioVolumeControl::_setSoundVolume(float v) {
    if (!isMusic)
        Write(v);
}

void AudioVolumeControl::_setMusicVolume(float v) {
    if (isMusic)
        Write(v);
}

// A fade volume of 0.5, a global volume of 0.8 and a ceiling of 0.5 give 0.2.
void AudioVolumeControl::Write(float globalVolume) {
    if (auto* source = GetComponent<engine::AudioSource>())
        source->volume = fadeVolume * globalVolume * maxVolume;
}

// Both are called because each ignores controls of the other kind, so exactly one of them writes.
void AudioVolumeControl::ApplyBoth() {
    _setSoundVolume(State().soundVolume);
    _setMusicVolume(State().musicVolume);
}

void AudioVolumeControl::Awake() {
    State();  // the class-wide list exists from the first control on
}

void AudioVolumeControl::Start() {
    State().instances.emplace_back(this);
    ApplyBoth();
}

void AudioVolumeControl::Update() {
    if (!fading)
        return;
    if (!engine::Mathf::Approximately(fadeVolume, fadeTarget)) {
        fadeVolume += fadeSpeed * engine::Time::deltaTime();
        // Clamping in the direction of travel keeps a long frame from overshooting: 0.9 at speed 1
        // after 0.2 seconds becomes 1, not 1.1.
        fadeVolume = fadeSpeed > 0.0f ? std::min(fadeVolume, fadeTarget) : std::max(fadeVolume, fadeTarget);
        ApplyBoth();
        return;
    }
    // Reached only in an update that finds the target already met, so the last volume is written
    // before the object is destroyed.
    fading = false;
    if (fadeTarget == 0.0f && destroyAfterFade)
        engine::Destroy(gameObject());
}

void AudioVolumeControl::OnDestroy() {
    auto& list = State().instances;
    std::erase_if(list, [this](const engine::Ref<AudioVolumeControl>& r) { return !r || r.Get() == this; });
}
