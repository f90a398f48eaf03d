/*
 * Serves all stops with one sign by listening to the static events of StopSituation, passing over
 * situations marked dontWaitForStop. A touch brings the sign in with the picture for its type, and
 * a pull-in or a departure sends it out. TryAnimate ties the blinking light to these movements,
 * and SwitchLight keeps itself going by Invoke until it is cancelled.
 */
#include "game/situations/NewBusStopSign.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

void NewBusStopSign::describe(engine::ClassBuilder<NewBusStopSign>& b) {
    b.Handler("OnTouch", &NewBusStopSign::OnTouch);
    b.Handler("SwitchLight", &NewBusStopSign::SwitchLight);
}

void NewBusStopSign::Awake() {
    signFall = stop_sign::ChildSound(this, "signFallSound");
    signFlip = stop_sign::ChildSound(this, "signFlipSound");
}

void NewBusStopSign::Start() {
    StopSituation::onBusTouchAny.Add(this, &NewBusStopSign::OnBusTouch);
    StopSituation::onBusLeaveAny.Add(this, &NewBusStopSign::OnBusLeave);
    StopSituation::onBusDrivingInAny.Add(this, &NewBusStopSign::OnBusDrivingIn);
    if (!animation)
        animation = GetComponent<engine::Animation>();
    stop_sign::PrepareClips(animation.Get(), inClip, outClip);
    if (auto* c = GetComponent<engine::Collider>())
        c->SetEnabled(false);
    if (engine::Renderer* l = light.Get())
        l->SetEnabled(false);
    state = State::Out;
    type2uv.clear();
    // When two entries share a type, the later one wins.
    for (const SituationSignUV& uv : uvs) type2uv[uv.type] = uv;
    if (engine::Renderer* l = light.Get()) {
        // The scale has to be saved before it is set to zero, since ToggleBlinking restores it
        // when the sign first comes in.
        origLightScale = l->transform()->localScale();
        l->transform()->SetLocalScale(engine::Vector3(0));
    }
}

void NewBusStopSign::OnDestroy() {
    StopSituation::onBusTouchAny.Remove(this, &NewBusStopSign::OnBusTouch);
    StopSituation::onBusLeaveAny.Remove(this, &NewBusStopSign::OnBusLeave);
    StopSituation::onBusDrivingInAny.Remove(this, &NewBusStopSign::OnBusDrivingIn);
}

void NewBusStopSign::OnBusTouch(StopSituation* situation) {
    if (!situation || situation->dontWaitForStop)
        return;
    clicked = false;
    currentStopSituation = situation;
    TryAnimate(true);
    auto it = type2uv.find(situation->GetSituationType());
    // The vertical offset is negated: an entry of (0.25, 0.5) sets (0.25, -0.5). A type without an
    // entry keeps the picture shown before.
    if (material && it != type2uv.end())
        material->SetMainTextureOffset(engine::Vector2(it->second.x, -it->second.y));
    if (auto* s = signFall.Get())
        s->Play();
}

void NewBusStopSign::OnBusLeave(StopSituation* situation) {
    if (!situation || situation->dontWaitForStop)
        return;
    currentStopSituation = nullptr;
    TryAnimate(false);
}

// Unlike OnBusLeave, this keeps currentStopSituation, because the bus is still at the stop.
void NewBusStopSign::OnBusDrivingIn(StopSituation* situation) {
    if (!situation || situation->dontWaitForStop)
        return;
    TryAnimate(false);
}

void NewBusStopSign::OnTouch(const engine::Value&) {
    if (!stop_sign::PullIn(clicked, currentStopSituation.Get()))
        return;
    if (auto* flip = signFlip.Get())
        flip->Play();
}

void NewBusStopSign::TryAnimate(bool animateIn) {
    // Blinking follows only when Animate returns true. Switching it on twice would flip the light
    // an extra time and start a second chain of timers.
    if (stop_sign::Animate(this, state, animateIn, animation.Get(), inClip, outClip, 0.2f, true))
        ToggleBlinking(animateIn);
}

void NewBusStopSign::ToggleBlinking(bool on) {
    engine::Renderer* l = light.Get();
    if (on) {
        if (l)
            l->transform()->SetLocalScale(origLightScale);
        // The renderer is off at this point, so the direct call lights it at once and starts the
        // timer.
        SwitchLight();
        return;
    }
    CancelInvoke("SwitchLight");
    if (l)
        l->SetEnabled(false);
}

void NewBusStopSign::SwitchLight() {
    if (engine::Renderer* l = light.Get())
        l->SetEnabled(!l->enabled());
    // Each state lasts 0.7 seconds, so a full blink takes 1.4.
    Invoke("SwitchLight", kBlinkSeconds);
}
