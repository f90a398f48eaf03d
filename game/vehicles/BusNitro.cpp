/*
 * Recognises a quick upward swipe and answers it with a boost and a sound. A touch stores its time
 * and position, the release passes the end point to TryBoost, and a success stamps lastBoostTime,
 * from which Update works out whether the sound should rise or fade. Both ends are kept in the
 * camera's own frame, so the camera's travel during the swipe does not count as finger movement.
 */
#include "game/vehicles/BusNitro.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/controls/BusRearCamera.h"
#include "game/vehicles/Bus.h"
#include "toolkit/audio/AudioVolumeControl.h"
#include "toolkit/input/InputDetectorBehaviour.h"
#include "toolkit/input/InputDetectorTouch.h"

using engine::Vector3;

void BusNitro::describe(engine::ClassBuilder<BusNitro>& b) {
    b.Handler("OnTouchAnywhere", &BusNitro::OnTouchAnywhere);
    b.Handler("OnTouchReleaseAnywhere", &BusNitro::OnTouchReleaseAnywhere);
}

void BusNitro::Start() {
    bus = Bus::GetInstance();
    if (auto* s = sound.Get())
        volume = s->GetComponent<AudioVolumeControl>();
    if (auto* cam = ownCamera.Get())
        cameraTransform = cam->transform();
}

Vector3 BusNitro::ToCameraFrame(const engine::Vector2& screen) const {
    engine::Camera* cam = ownCamera.Get();
    engine::Transform* t = cameraTransform.Get();
    // Without a camera both ends become zero, and a swipe of no length fails the distance test.
    if (!cam || !t)
        return engine::Vec3::zero;
    return t->InverseTransformPoint(cam->ScreenToWorldPoint(Vector3(screen.x, screen.y, 1.0f)));
}

void BusNitro::OnTouchAnywhere(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    if (!touch)
        return;
    // A touch without a source is accepted; one with a source must come from the rear camera's
    // object.
    if (InputDetectorBehaviour* source = touch->source.Get()) {
        BusRearCamera* rear = BusRearCamera::GetInstance();
        if (!rear || source->transform() != rear->GetTransform()) {
            // The elapsed time then comes out infinite, so the release that follows fails the
            // maxSwipeTime test.
            swipeStartTime = -std::numeric_limits<float>::infinity();
            return;
        }
    }
    swipeStartTime = engine::Time::time();
    swipeStartPosition = ToCameraFrame(touch->position);
}

void BusNitro::OnTouchReleaseAnywhere(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    if (!touch)
        return;
    TryBoost(ToCameraFrame(touch->position));
}

bool BusNitro::TryBoost(const Vector3& endInCameraFrame) {
    Bus* b = bus.Get();
    if (!b)
        return false;
    // At exactly boostMinAIDistance the boost is still refused.
    if (engine::Transform* ai = aiCarTransform.Get())
        if (engine::Vec3::Distance(b->GetTransform()->position(), ai->position()) <= boostMinAIDistance)
            return false;
    const Vector3 s = endInCameraFrame - swipeStartPosition;
    engine::Camera* cam = ownCamera.Get();
    // With the defaults, a movement of (0.03, 0.12, 0) is about 14 degrees off vertical and 0.124
    // long, so it passes if made within 0.3 s; (0.06, 0.12, 0) is about 27 degrees off and fails.
    const bool ok = engine::Vec3::Angle(s, engine::Vec3::up) <= acceptableVertAngle &&
                    engine::Time::time() - swipeStartTime <= maxSwipeTime &&
                    engine::Vec3::Magnitude(s) >= minSwipeDistance && cam && cam->enabled();
    if (!ok)
        return false;
    b->Boost();
    engine::Debug::Log("BusNitro: boost");
    // An earlier fade may have left the volume low.
    if (auto* v = volume.Get())
        v->SetRelativeVolume(1.0f);
    lastBoostTime = engine::Time::time();
    if (auto* snd = sound.Get()) {
        // A boost during a sound that still plays carries on from the current pitch instead of
        // jumping back.
        if (!snd->isPlaying()) {
            snd->pitch = minSoundPitch;
            snd->Play();
        }
    }
    return true;
}

void BusNitro::Update() {
    engine::AudioSource* snd = sound.Get();
    if (!snd || !snd->isPlaying())
        return;
    const float dt = engine::Time::deltaTime();
    Bus* b = bus.Get();
    const float duration = b ? b->boostDuration : 0.0f;
    // At the defaults the pitch climbs from 0.5 to 3 in about 0.83 s and then holds until the
    // boost time is over.
    if (engine::Time::time() - lastBoostTime <= duration) {
        snd->pitch = engine::Mathf::MoveTowards(snd->pitch, maxSoundPitch, dt * pitchPerSecond);
        return;
    }
    AudioVolumeControl* v = volume.Get();
    // Without a volume control this is 0, so the sound stops at once instead of fading.
    const float current = v ? v->GetRelativeVolume() : 0.0f;
    const float next = engine::Mathf::MoveTowards(current, 0.0f, dt * fadePerSecond);
    snd->pitch = engine::Mathf::MoveTowards(snd->pitch, minSoundPitch, dt * pitchPerSecond);
    if (next > 0.0f) {
        if (v)
            v->SetRelativeVolume(next);
    } else {
        snd->Stop();
    }
}
