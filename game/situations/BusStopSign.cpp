/*
 * The sign listens to all stop situations of its own kind and comes in when the bus touches one,
 * then goes out when the bus leaves or drives in. currentStopSituation links the touch event with
 * a later tap, which OnTouch turns into a pull-in. Movement goes through the shared stop_sign
 * helpers, and the blinking light follows the movement.
 */
#include "game/situations/BusStopSign.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/situations/StopSituation.h"

void BusStopSign::describe(engine::ClassBuilder<BusStopSign>& b) {
    b.Handler("OnTouch", &BusStopSign::OnTouch);
    b.Handler("SwitchLight", &BusStopSign::SwitchLight);
}

// Types without a sign of their own fall under NormalStop. The situation must not be null.
BusStopSign::Kind BusStopSign::KindOf(const StopSituation* situation) {
    switch (situation->GetSituationType()) {
        case StopSituation::SituationType::BusStop:
            return Kind::BusStop;
        case StopSituation::SituationType::ServiceBuilding:
            return Kind::ServiceBuilding;
        default:
            return Kind::NormalStop;
    }
}

void BusStopSign::Awake() {
    signFall = stop_sign::ChildSound(this, "signFallSound");
    signFlip = stop_sign::ChildSound(this, "signFlipSound");
}

void BusStopSign::Start() {
    // The true flag includes inactive situations, which may be switched on later.
    for (StopSituation* s : engine::FindObjectsOfType<StopSituation>(true)) {
        if (KindOf(s) != kind)
            continue;
        s->onBusTouch.Add(this, &BusStopSign::OnBusTouch);
        s->onBusLeave.Add(this, &BusStopSign::OnBusLeave);
        s->onBusDrivingIn.Add(this, &BusStopSign::OnBusDrivingIn);
        // Kept so that OnDestroy removes the handlers from exactly these situations, without
        // searching or comparing kinds again.
        subscribed_.emplace_back(s);
    }
    if (!animation)
        animation = GetComponent<engine::Animation>();
    stop_sign::PrepareClips(animation.Get(), inClip, outClip);
    if (auto* c = GetComponent<engine::Collider>())
        c->SetEnabled(false);
    state = State::Out;
}

void BusStopSign::OnDestroy() {
    for (auto& ref : subscribed_)
        if (StopSituation* s = ref.Get()) {
            s->onBusTouch.Remove(this, &BusStopSign::OnBusTouch);
            s->onBusLeave.Remove(this, &BusStopSign::OnBusLeave);
            s->onBusDrivingIn.Remove(this, &BusStopSign::OnBusDrivingIn);
        }
}

void BusStopSign::SetFace(bool happy) {
    if (auto* h = happyFace.Get())
        h->SetEnabled(happy);
    if (auto* s = sadFace.Get())
        s->SetEnabled(!happy);
}

void BusStopSign::OnBusTouch(StopSituation* situation) {
    // A situation with dontWaitForStop has no effect on the sign; all three handlers make the same
    // test.
    if (!situation || situation->dontWaitForStop)
        return;
    SetFace(true);
    // Each new touch starts with a fresh tap state, whatever happened at the previous stop.
    clicked = false;
    currentStopSituation = situation;
    if (auto* s = signFall.Get())
        s->Play();
    TryAnimate(true);
}

void BusStopSign::OnBusLeave(StopSituation* situation) {
    if (!situation || situation->dontWaitForStop)
        return;
    SetFace(false);
    // From here a tap passes null to PullIn until the next touch sets a situation.
    currentStopSituation = nullptr;
    TryAnimate(false);
}

void BusStopSign::OnBusDrivingIn(StopSituation* situation) {
    if (!situation || situation->dontWaitForStop)
        return;
    // The sign goes out as in OnBusLeave, but the face stays happy because the bus did pull in.
    SetFace(true);
    TryAnimate(false);
}

void BusStopSign::OnTouch(const engine::Value&) {
    if (!stop_sign::PullIn(clicked, currentStopSituation.Get()))
        return;
    if (auto* flip = signFlip.Get())
        flip->Play();
}

void BusStopSign::TryAnimate(bool animateIn) {
    // The light changes only when Animate returns true, so a refused movement leaves the blinking
    // as it was.
    if (stop_sign::Animate(this, state, animateIn, animation.Get(), inClip, outClip, 0.2f, true))
        ToggleBlinking(animateIn);
}

void BusStopSign::ToggleBlinking(bool on) {
    if (on) {
        // The first switch happens at once; SwitchLight then keeps itself going.
        SwitchLight();
        return;
    }
    // The pending call has to go before the light is put out, or it would light up again and carry
    // on blinking.
    CancelInvoke("SwitchLight");
    if (auto* l = light.Get())
        l->SetEnabled(false);
}

void BusStopSign::SwitchLight() {
    if (auto* l = light.Get())
        l->SetEnabled(!l->enabled());
    // Each call flips the light and books the next after 0.7 s, so a full on and off cycle takes
    // 1.4 s.
    Invoke("SwitchLight", kBlinkSeconds);
}
