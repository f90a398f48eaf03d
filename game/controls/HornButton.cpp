/*
 * Turns touch messages into sound, the onHorn event and button movement, with one delayed
 * StopSound call that a release schedules and a press cancels.
 */
#include "game/controls/HornButton.h"

#include "engine/audio/AudioSource.h"

void HornButton::Awake() {
    instance = this;
}

void HornButton::Start() {
    // Both button positions are worked out from this one, so repeated presses do not push it
    // deeper.
    if (buttonTransform)
        origPosition = buttonTransform->localPosition();
}

void HornButton::StopSound() {
    if (audioSource)
        audioSource->Stop();
}

void HornButton::OnTouch(const engine::Value&) {
    if (audioSource)
        audioSource->Play();
    // Without this, a press within 0.5 s of a release would be cut short by the earlier stop.
    CancelInvoke("StopSound");
    onHorn.Raise();
    if (buttonTransform)
        buttonTransform->SetLocalPosition(origPosition - engine::Vector3(0, pressDepth, 0));
}

void HornButton::OnTouchReleaseAnywhere(const engine::Value&) {
    // A sound that has already ended leaves the button down until the next press.
    if (!audioSource || !audioSource->isPlaying())
        return;
    Invoke("StopSound", 0.5f);
    if (buttonTransform)
        buttonTransform->SetLocalPosition(origPosition);
}

void HornButton::describe(engine::ClassBuilder<HornButton>& b) {
    b.Handler("OnTouch", &HornButton::OnTouch)
        .Handler("OnTouchReleaseAnywhere", &HornButton::OnTouchReleaseAnywhere)
        .Handler("StopSound", &HornButton::StopSound);
}
