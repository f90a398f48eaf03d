/*
 * Switches the cockpit view on and off and runs its look back through the mirror. A mirror touch
 * starts the animation clip, the clip's event at the back pauses it, a touch anywhere lets it run
 * on, and the event at the front pauses it again and brings the lever back. isLookingBack holds
 * the wanted direction, and allowToggle is false while the view is still swinging.
 */
#include "game/controls/BusInsideCamera.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FlareLayer.h"
#include "game/controls/BusMirror.h"
#include "game/controls/NewGearShifter.h"
#include "toolkit/AnimationHelper.h"
#include "toolkit/input/InputDetectorBehaviour.h"

void BusInsideCamera::Awake() {
    instance = this;
}

void BusInsideCamera::Start() {
    ownTransform = transform();
    if (engine::Camera* cam = ownCamera.Get()) {
        ownFlare = cam->GetComponent<engine::FlareLayer>();
        ownAudioListener = cam->GetComponent<engine::AudioListener>();
        // Paired with RemoveExclusiveCamera in OnDestroy.
        InputDetectorBehaviour::AddExclusiveCamera(cam);
    }
    gear = NewGearShifter::GetInstance();
    if (BusMirror* mirror = BusMirror::GetInstance())
        mirror->onTouch.Add(this, &BusInsideCamera::OnMirrorTouch);
}

void BusInsideCamera::OnDestroy() {
    if (engine::Camera* cam = ownCamera.Get())
        InputDetectorBehaviour::RemoveExclusiveCamera(cam);
}

void BusInsideCamera::Toggle(bool on) {
    if (auto* cam = ownCamera.Get())
        cam->SetEnabled(on);
    if (auto* flare = ownFlare.Get())
        flare->SetEnabled(on);
    if (auto* listener = ownAudioListener.Get())
        listener->SetEnabled(on);
    if (!on) {
        // Toggle can come before Start (the driving scene picks the first view).
        NewGearShifter* lever = gear ? gear.Get() : NewGearShifter::GetInstance();
        if (lever)
            lever->ToggleVisible(true);
    }
    // Raised last, so that listeners find the camera already switched.
    onToggleVisible.Raise(on);
}

engine::Camera* BusInsideCamera::GetCamera() const {
    return ownCamera.Get();
}

bool BusInsideCamera::IsOn() const {
    auto* cam = ownCamera.Get();
    return cam && cam->enabled();
}

void BusInsideCamera::ToggleLook(bool back) {
    // Stays false until the clip event for the new direction arrives.
    allowToggle = false;
    isLookingBack = back;
    if (back)
        if (NewGearShifter* lever = gear.Get())
            lever->ToggleVisible(false);
    if (auto* anim = GetComponent<engine::Animation>()) {
        // The clip events pause the clip with speed 0 instead of stopping it. A clip that still
        // plays therefore only needs its speed back and goes on from where it paused.
        if (!anim->isPlaying())
            anim->Play();
        AnimationHelper::SetPlaySpeed(anim, 1.0f);
    }
    if (auto* sound = switchSound.Get())
        sound->Play();
}

void BusInsideCamera::OnMirrorTouch() {
    if (!isLookingBack)
        ToggleLook(true);
}

void BusInsideCamera::ShowGear() {
    if (NewGearShifter* lever = gear.Get())
        lever->ToggleVisible(true);
}

void BusInsideCamera::OnAnimationAtBack() {
    // Only the event that fits the wanted direction pauses the clip. If the mirror is touched
    // while the view swings forward, isLookingBack is true again, so the clip runs past the
    // forward event without a pause.
    if (!isLookingBack)
        return;
    allowToggle = true;
    engine::Debug::LogWarning("OnAnimationAtBack");
    AnimationHelper::SetPlaySpeed(GetComponent<engine::Animation>(), 0.0f);
}

void BusInsideCamera::OnAnimationAtForward() {
    if (isLookingBack)
        return;
    allowToggle = true;
    engine::Debug::LogWarning("OnAnimationAtForward");
    AnimationHelper::SetPlaySpeed(GetComponent<engine::Animation>(), 0.0f);
    ShowGear();
}

void BusInsideCamera::OnTouchAnywhere(const engine::Value&) {
    // allowToggle also keeps the touch that hit the mirror from turning the view forward at once,
    // should it arrive here too: ToggleLook has just cleared the flag.
    if (isLookingBack && allowToggle)
        ToggleLook(false);
}

void BusInsideCamera::describe(engine::ClassBuilder<BusInsideCamera>& b) {
    // Clip events and touch messages find these methods by the text name, so a renamed string cuts
    // the link without a compile error.
    b.Handler("OnTouchAnywhere", &BusInsideCamera::OnTouchAnywhere)
        .Handler("OnTouch", &BusInsideCamera::OnTouch)
        .Handler("OnTouchReleaseAnywhere", &BusInsideCamera::OnTouchReleaseAnywhere)
        .Handler("AllowGoForward", &BusInsideCamera::AllowGoForward)
        .Handler("OnAnimationAtBack", &BusInsideCamera::OnAnimationAtBack)
        .Handler("OnAnimationAtForward", &BusInsideCamera::OnAnimationAtForward)
        .Handler("OnMirrorTouch", &BusInsideCamera::OnMirrorTouch)
        .Handler("ShowGear", &BusInsideCamera::ShowGear);
}
