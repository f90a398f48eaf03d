/*
 * Runs the wipers stroke by stroke: OnTouch flips the switch and starts the first stroke, and
 * Update starts another with its sound whenever the previous one has ended.
 */
#include "game/controls/WiperButton.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"

void WiperButton::Start() {
    if (wiperAnimation) {
        // Wipers at rest: the first pose of the stroke.
        wiperAnimation->Play();
        // Sample applies the pose while the clip is still playing, so it comes before Stop.
        wiperAnimation->Sample();
        wiperAnimation->Stop();
    }
    if (onRenderer)
        onRenderer->SetEnabled(false);
}

void WiperButton::OnTouch(const engine::Value&) {
    on = !on;
    if (on) {
        if (wiperAnimation)
            wiperAnimation->Play();
        if (audioSource)
            audioSource->Play();
    }
    ShowState();
}

void WiperButton::ShowState() {
    if (onRenderer)
        onRenderer->SetEnabled(on);
    if (offRenderer)
        offRenderer->SetEnabled(!on);
}

void WiperButton::Update() {
    // Relies on a clip that ends; a looping one would keep isPlaying true, and the sound would not
    // be started again.
    if (!on || !wiperAnimation || wiperAnimation->isPlaying())
        return;
    if (audioSource)
        audioSource->Play();
    wiperAnimation->Play();
}

void WiperButton::describe(engine::ClassBuilder<WiperButton>& b) {
    b.Handler("OnTouch", &WiperButton::OnTouch);
}
