/*
 * Runs the crossing as a chain of events, timers and animation callbacks, with no per-frame
 * update. Stop situations report the bus, the gates' clips call OnLowered and OnRaised, and those
 * raise the events that move the crossing to its next step. The crossing remembers the waiting
 * situation in inSituation from the stop until Continue releases it. Each gate runs its lamps by
 * itself, as two tween loops that restart on completion until TurnOff stops them.
 */
#include "game/situations/TrainCrossing.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/road/Patch.h"
#include "game/situations/StopSituation.h"
#include "game/vehicles/Bus.h"
#include "minigames/painting/TexturePlane.h"
#include "toolkit/AnimationHelper.h"
#include "toolkit/TweenParams.h"

using engine::Debug;

namespace {

engine::AudioSource* SoundOn(engine::Transform* root, const std::string& path) {
    // A missing root, child or audio source gives null, which callers treat as having no such
    // sound.
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
}

bool ClipHasEvent(engine::Animation* anim, const std::string& name) {
    if (!anim || !anim->clip())
        return false;
    const auto& events = anim->clip()->events();
    return std::any_of(events.begin(), events.end(), [&](const auto& e) { return e.functionName == name; });
}

}  // namespace

void TrainCrossing::Awake() {
    ding = SoundOn(transform(), "DingSoundContainer");
    horn = SoundOn(transform(), "HornSoundContainer");
    passing = SoundOn(transform(), "animatedtrain/TrainSoundContainer");
}

void TrainCrossing::Start() {
    bus = Bus::GetInstance();
    if (Bus* b = bus.Get())
        busTransform = b->GetTransform();
    // Each Add made here needs its matching Remove in OnDestroy, since the handlers point at this
    // object.
    for (auto& ref : stopSituations)
        if (StopSituation* s = ref.Get()) {
            s->onBusStopped.Add(this, &TrainCrossing::OnBusStopped);
            s->onBusTouch.Add(this, &TrainCrossing::OnBusTouch);
            s->onBusLeave.Add(this, &TrainCrossing::OnBusLeave);
        }
    if (Patch* p = patch.Get()) {
        p->onActiveChange.Add(this, &TrainCrossing::OnPatchActiveChange);
        p->onBusExit.Add(this, &TrainCrossing::OnBusExitPatch);
    }
    // Gate A alone drives the sequence, though both gates move. Listening to gate B as well would
    // call MoveTrain and Continue twice for one bus.
    if (TrainGate* a = gateA.Get()) {
        a->onBeamUp.Add(this, &TrainCrossing::OnBeamUp);
        a->onBeamDown.Add(this, &TrainCrossing::OnBeamDown);
    }
    subscribed_ = true;
    if (!GatesUsable())
        Debug::LogError("TrainCrossing " + name() +
                        ": a gate is missing or its clip lacks \"OnLowered\" / \"OnRaised\"; the bus will "
                        "not wait for it");
    // The train stays hidden until MoveTrain activates it for its first pass.
    if (engine::GameObject* t = train.Get())
        t->SetActive(false);
}

void TrainCrossing::OnDestroy() {
    // Without a completed Start there are no handlers to take off.
    if (!subscribed_)
        return;
    for (auto& ref : stopSituations)
        if (StopSituation* s = ref.Get()) {
            s->onBusStopped.Remove(this, &TrainCrossing::OnBusStopped);
            s->onBusTouch.Remove(this, &TrainCrossing::OnBusTouch);
            s->onBusLeave.Remove(this, &TrainCrossing::OnBusLeave);
        }
    if (Patch* p = patch.Get()) {
        p->onActiveChange.Remove(this, &TrainCrossing::OnPatchActiveChange);
        p->onBusExit.Remove(this, &TrainCrossing::OnBusExitPatch);
    }
    if (TrainGate* a = gateA.Get()) {
        a->onBeamUp.Remove(this, &TrainCrossing::OnBeamUp);
        a->onBeamDown.Remove(this, &TrainCrossing::OnBeamDown);
    }
    subscribed_ = false;
}

bool TrainCrossing::GatesUsable() const {
    TrainGate* a = gateA.Get();
    TrainGate* b = gateB.Get();
    return a && b && a->HasBeamEvents() && b->HasBeamEvents();
}

void TrainCrossing::OnPatchActiveChange(Patch*, bool active) {
    for (auto& ref : stopSituations)
        if (StopSituation* s = ref.Get())
            s->Toggle(active);
}

void TrainCrossing::OnBusExitPatch(Patch*) {}

void TrainCrossing::OnBusTouch(StopSituation* situationIn) {
    // Only the situation the bus touched stays on; the others are switched off until
    // OnPatchActiveChange toggles them all again.
    for (auto& ref : stopSituations)
        if (StopSituation* s = ref.Get(); s && s != situationIn)
            s->Toggle(false);
    if (engine::AudioSource* d = ding.Get())
        d->Play();
    if (TrainGate* a = gateA.Get())
        a->StartBlinking();
    if (TrainGate* b = gateB.Get())
        b->StartBlinking();
}

void TrainCrossing::OnBusStopped(StopSituation* situation) {
    inSituation = situation;
    if (!GatesUsable()) {
        // Gates that never report would hold the bus for good.
        Debug::LogError("TrainCrossing " + name() + ": gates unusable, releasing the bus at once");
        Continue();
        return;
    }
    // GatesUsable has just shown that both refs are set, so they are used here without another
    // check. Gate B gets no listener, but must lower in step with gate A.
    gateA->Lower();
    gateB->Lower();
}

void TrainCrossing::OnBeamDown(TrainGate*) { MoveTrain(); }

void TrainCrossing::MoveTrain() {
    if (engine::GameObject* t = train.Get()) {
        t->SetActive(true);
        if (auto* anim = t->GetComponent<engine::Animation>()) {
            // Starts the clip from its beginning, so that the train makes the full run for every
            // bus.
            anim->Rewind();
            anim->Play();
        }
    }
    if (engine::AudioSource* p = passing.Get()) {
        p->loop = true;
        // The sound lasts 10 s while the gates start to rise after 6.5 s, so it goes on for 3.5 s
        // beyond that point.
        StartCoroutine(PlayForXSeconds(p, kPassingSeconds));
    }
    if (horn) {
        // Drawn anew for each train. Even the longest delay, 4 s, sounds the horn 2.5 s before the
        // gates begin to rise.
        hornDelay = engine::Random::Range(kHornMinDelay, kHornMaxDelay);
        Invoke("PlayHorn", hornDelay);
    }
    Invoke("Raise", kRaiseDelay);
}

void TrainCrossing::PlayHorn() {
    if (engine::AudioSource* h = horn.Get())
        h->Play();
}

engine::Routine TrainCrossing::PlayForXSeconds(engine::AudioSource* source, float seconds) {
    // The source may be destroyed during the wait, so the coroutine holds a Ref and looks it up
    // again afterwards instead of using the raw pointer.
    engine::Ref<engine::AudioSource> ref(source);
    source->loop = true;
    source->Play();
    co_await engine::Seconds{seconds};
    if (engine::AudioSource* s = ref.Get()) {
        s->Stop();
        s->loop = false;
    }
}

void TrainCrossing::Raise() {
    if (TrainGate* a = gateA.Get())
        a->Raise();
    if (TrainGate* b = gateB.Get())
        b->Raise();
}

void TrainCrossing::OnBeamUp(TrainGate*) { Continue(); }

// Reached from gate A's up event, or straight from OnBusStopped when the gates are unusable.
// Clearing inSituation means a repeated call releases nothing.
void TrainCrossing::Continue() {
    if (StopSituation* s = inSituation.Get())
        s->Release();
    inSituation = nullptr;
    if (engine::AudioSource* d = ding.Get())
        d->Stop();
}

// Also silences the lamps and bell for a bus that leaves without the gates having gone through
// their cycle.
void TrainCrossing::OnBusLeave(StopSituation*) {
    if (TrainGate* a = gateA.Get())
        a->TurnOff();
    if (TrainGate* b = gateB.Get())
        b->TurnOff();
    if (engine::AudioSource* d = ding.Get())
        d->Stop();
}

// These names must match the strings given to Invoke in MoveTrain.
void TrainCrossing::describe(engine::ClassBuilder<TrainCrossing>& b) {
    b.Handler("Raise", &TrainCrossing::Raise);
    b.Handler("PlayHorn", &TrainCrossing::PlayHorn);
}

// ---- gate

engine::Animation* TrainGate::Anim() const { return GetComponent<engine::Animation>(); }

// Both events are needed: without OnLowered the train is never sent, and without OnRaised the bus
// is never released.
bool TrainGate::HasBeamEvents() const {
    return ClipHasEvent(Anim(), "OnLowered") && ClipHasEvent(Anim(), "OnRaised");
}

void TrainGate::Start() {
    if (engine::Animation* a = Anim())
        AnimationHelper::SetToPercentage(a, 0);
    // The dark colour is the left lamp's own colour with alpha 0, and TurnOff gives it to both
    // lamps. It must be taken before that call; without a left lamp the default transparent red
    // stays.
    if (TexturePlane* l = lightLeft.Get()) {
        zeroAlphaColor = l->color;
        zeroAlphaColor.a = 0;
    }
    TurnOff();
}

void TrainGate::Lower() {
    if (engine::Animation* a = Anim()) {
        // OnLowered leaves the play speed at 0, so it has to be set back to 1 before the clip is
        // played again.
        AnimationHelper::SetPlaySpeed(a, 1);
        a->Rewind();
        a->Play();
    }
}

// Called by an event in the gate's clip. One clip holds both movements, so speed 0 freezes it with
// the beam down, and Raise lets it run on from that point to OnRaised.
void TrainGate::OnLowered() {
    beamDown_ = true;
    if (engine::Animation* a = Anim())
        AnimationHelper::SetPlaySpeed(a, 0);
    onBeamDown.Raise(this);
}

void TrainGate::Raise() {
    if (engine::Animation* a = Anim())
        AnimationHelper::SetPlaySpeed(a, 1);
}

void TrainGate::OnRaised() {
    beamDown_ = false;
    TurnOff();
    onBeamUp.Raise(this);
}

void TrainGate::TurnOff() {
    for (auto* l : {lightLeft.Get(), lightRight.Get()})
        if (l)
            l->color = zeroAlphaColor;
    // Both lamps tween on this game object, so one call ends both loops. Otherwise the next update
    // or completion would light the lamps again.
    engine::Tween::Stop(gameObject());
}

// The right lamp starts one blinkTime later, so the two alternate. With 0.5 s, left brightens from
// 0 to 0.5 s; from 0.5 to 1 s left fades while right brightens.
void TrainGate::StartBlinking() {
    AlternateLight(lightLeft.Get(), 0, blinkTime);
    AlternateLight(lightRight.Get(), blinkTime, blinkTime);
}

void TrainGate::AlternateLight(TexturePlane* light, float delay, float time) {
    if (!light)
        return;
    engine::Color to = light->color;
    // Flips between dark and lit: an alpha of exactly 0 goes to 1, and any other value goes to 0,
    // so a half-lit lamp fades out first.
    to.a = light->color.a == 0.0f ? 1.0f : 0.0f;
    TweenParams params;
    params.from = engine::Value(light->color);
    params.to = engine::Value(to);
    params.time = time;
    params.delay = delay;
    params.easeType = engine::EaseType::easeInOutCubic;
    // The update passes just a colour, so each lamp needs its own handler. The completion call
    // carries the lamp itself and can share one.
    params.onUpdate = light == lightLeft.Get() ? "OnLightLeft" : "OnLightRight";
    params.onUpdateTarget = gameObject();
    params.onComplete = "OnLightComplete";
    params.onCompleteTarget = gameObject();
    params.onCompleteParams = engine::Value(static_cast<engine::Object*>(light));
    engine::Tween::ValueTo(gameObject(), params.ToHash());
}

void TrainGate::OnLightLeft(const engine::Value& c) {
    if (TexturePlane* l = lightLeft.Get())
        l->color = c.AsColor(l->color);
}

void TrainGate::OnLightRight(const engine::Value& c) {
    if (TexturePlane* l = lightRight.Get())
        l->color = c.AsColor(l->color);
}

void TrainGate::OnLightComplete(const engine::Value& plane) {
    // Starts the opposite fade and so keeps the loop going. No delay is needed now, because equal
    // durations preserve the initial offset; a lamp that no longer exists ends its loop in
    // AlternateLight.
    AlternateLight(plane.As<TexturePlane>(), 0, blinkTime);
}

void TrainGate::describe(engine::ClassBuilder<TrainGate>& b) {
    b.Handler("OnLowered", &TrainGate::OnLowered);
    b.Handler("OnRaised", &TrainGate::OnRaised);
    b.Handler("OnLightLeft", &TrainGate::OnLightLeft);
    b.Handler("OnLightRight", &TrainGate::OnLightRight);
    b.Handler("OnLightComplete", &TrainGate::OnLightComplete);
}
