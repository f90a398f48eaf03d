/*
 * Finds the situations that belong to bus stops at Start and follows the touch, leave and pull-in
 * events of those alone. The handlers keep currentStopSituation for a later tap and pass each
 * change to TryAnimate, which moves the sign through the shared stop_sign helpers.
 */
#include "game/situations/NormalStopSign.h"

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "game/situations/BusStop.h"
#include "game/situations/StopSituation.h"

void NormalStopSign::describe(engine::ClassBuilder<NormalStopSign>& b) {
    b.Handler("OnTouch", &NormalStopSign::OnTouch);
}

void NormalStopSign::Start() {
    // The situations of bus stops: on a stop's own object or listed by a stop.
    for (StopSituation* s : engine::FindObjectsOfType<StopSituation>(true)) {
        bool ofAStop = s->GetComponent<BusStop>() != nullptr;
        // A flag gathers the answer, so a situation listed by several stops is still subscribed
        // once and gets one call per event.
        for (const auto& stop : BusStop::instances)
            if (stop && stop->HasStopSituation(s))
                ofAStop = true;
        if (!ofAStop)
            continue;
        s->onBusTouch.Add(this, &NormalStopSign::OnBusTouch);
        s->onBusLeave.Add(this, &NormalStopSign::OnBusLeave);
        s->onBusDrivingIn.Add(this, &NormalStopSign::OnBusDrivingIn);
        subscribed_.emplace_back(s);
    }
    if (!animation)
        animation = GetComponent<engine::Animation>();
    stop_sign::PrepareClips(animation.Get(), inClip, outClip);
    state = State::Out;
}

void NormalStopSign::OnDestroy() {
    // Goes by the list kept from Start rather than a new search, since the set of stops may have
    // changed; situations already gone are skipped.
    for (auto& ref : subscribed_)
        if (StopSituation* s = ref.Get()) {
            s->onBusTouch.Remove(this, &NormalStopSign::OnBusTouch);
            s->onBusLeave.Remove(this, &NormalStopSign::OnBusLeave);
            s->onBusDrivingIn.Remove(this, &NormalStopSign::OnBusDrivingIn);
        }
}

void NormalStopSign::OnBusTouch(StopSituation* situation) {
    // Each touch starts a fresh visit, so a tap from an earlier stop doesn't count.
    clicked = false;
    currentStopSituation = situation;
    TryAnimate(true);
}

void NormalStopSign::OnBusLeave(StopSituation*) {
    // With no current situation, a later tap passes null to PullIn.
    currentStopSituation = nullptr;
    TryAnimate(false);
}

void NormalStopSign::OnBusDrivingIn(StopSituation*) {
    TryAnimate(false);
}

void NormalStopSign::OnTouch(const engine::Value&) {
    StopSituation* s = currentStopSituation.Get();
    engine::Debug::Log(std::string("click ") + engine::Debug::Bool(clicked) + " " + (s ? s->ToString() : ""));
    stop_sign::PullIn(clicked, s);
}

void NormalStopSign::TryAnimate(bool animateIn) {
    stop_sign::Animate(this, state, animateIn, animation.Get(), inClip, outClip, 0.0f, false);
}
