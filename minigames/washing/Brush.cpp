/*
 * Turns a brush around its y axis at a speed that decays to rest, with sound and clip following
 * it. Spin sets the speed and begins washing above the threshold; Update turns and slows the brush
 * and ends washing below it. Both work on currentSpeed, spinning and washing, and tell listeners
 * by OnCleanStart and OnCleanStop. Activate starts the looping sound silent, so that the volume
 * can follow the spin.
 */
#include "minigames/washing/Brush.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "toolkit/audio/AudioVolumeControl.h"

namespace Mathf = engine::Mathf;

void Brush::describe(engine::ClassBuilder<Brush>& b) {
    b.Handler("StopSpinningClip", &Brush::StopSpinningClip);
}

void Brush::Awake() {
    sound = GetComponentInChildren<engine::AudioSource>(true);
}

void Brush::SetRelativeVolume(float v) {
    if (!sound)
        return;
    if (auto* control = sound->gameObject()->GetComponent<AudioVolumeControl>())
        control->SetRelativeVolume(v);
    else
        sound->volume = Mathf::Clamp01(v);
}

void Brush::Activate() {
    SetRelativeVolume(0);
    if (sound) {
        sound->loop = true;
        sound->Play();
    }
}

void Brush::Deactivate() {
    if (sound)
        sound->Stop();
}

void Brush::Spin(float speed) {
    // Set at any speed, even 0, since Update ends a running wash only while this is true.
    spinning = true;
    currentSpeed = Mathf::Sign(speed) * std::min(std::fabs(speed), MAX_SPIN_SPEED);
    SetRelativeVolume(Mathf::Clamp01(std::fabs(currentSpeed) - WASH_SPEED_THRESHOLD));
    if (std::fabs(currentSpeed) > WASH_SPEED_THRESHOLD && !washing) {
        // A stop still pending from the last wash would otherwise cut the clip off in the new one.
        CancelInvoke("StopSpinningClip");
        DispatchMessage("OnCleanStart");
        if (auto* a = GetComponentInChildren<engine::Animation>(true)) {
            if (auto* s = a->GetState(kSpinningClip))
                s->SetWrapMode(engine::WrapMode::Loop);
            a->Play(kSpinningClip);
        }
        washing = true;
    }
}

void Brush::SpeedUp(float v) {
    // Adds to the speed: at 300, v = 1 gives Spin(-200), whereas AlterSpinAcceleration(1) gives
    // Spin(-500) whatever the speed was.
    Spin(currentSpeed + v * -SPEEDUP);
}

void Brush::AlterSpinAcceleration(float v) {
    Spin(v * -SPEEDUP);
}

void Brush::StopSpinningClip() {
    if (auto* a = GetComponentInChildren<engine::Animation>(true))
        a->Stop(kSpinningClip);
}

void Brush::Update() {
    if (!spinning)
        return;
    // Washing starts above 500 and ends below it; at exactly 500 the state stays as it is.
    if (std::fabs(currentSpeed) < WASH_SPEED_THRESHOLD && washing) {
        washing = false;
        DispatchMessage("OnCleanStop");
        // The clip ends its current loop first.
        float wait = 0;
        if (auto* a = GetComponentInChildren<engine::Animation>(true))
            if (auto* s = a->GetState(kSpinningClip); s && a->IsPlaying(kSpinningClip) && s->length() > 0)
                wait = s->length() - std::fmod(s->time(), s->length());
        if (wait > 0)
            Invoke("StopSpinningClip", wait);
        else
            StopSpinningClip();
    }
    const float dt = engine::Time::deltaTime();
    transform()->Rotate(engine::Vector3(0, 1, 0), currentSpeed * dt);
    // Deceleration is negative, so the change opposes the spin: at speed 600 and dt 0.02 it is
    // -10, leaving 590.
    const float change = Mathf::Sign(currentSpeed) * deceleration * dt;
    // The brush comes to rest at 0 instead of spinning up the other way (sign(0) is +1).
    if (std::fabs(change) >= std::fabs(currentSpeed)) {
        currentSpeed = 0;
        spinning = false;
    } else {
        currentSpeed += change;
    }
    SetRelativeVolume(Mathf::Clamp01(std::fabs(currentSpeed) / WASH_SPEED_THRESHOLD));
}
