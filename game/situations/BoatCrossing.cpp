/*
 * The bus coming to a stop starts a chain that phase_ steers: Raising, BoatPassing, Lowering and
 * back to Idle. Both leaves run their clips and report through animation events, which DrawBridge
 * passes on as onBridgeUp and onBridgeDown; waitingCount holds the reports still due. Between the
 * two movements a timer, not the boat's clip, decides when Lower runs. Continue ends the chain by
 * releasing the situation remembered in inSituation.
 */
#include "game/situations/BoatCrossing.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/road/Patch.h"
#include "game/situations/StopSituation.h"
#include "game/vehicles/Bus.h"
#include "toolkit/AnimationHelper.h"

using engine::Debug;

namespace {

// A null root, a missing child or a child without an AudioSource all give null, so each sound is
// optional and is tested before it is played.
engine::AudioSource* SoundOn(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
}

}  // namespace

void BoatCrossing::Awake() {
    boatPassing = SoundOn(transform(), "boatPassingSound");
    boatHorning = SoundOn(transform(), "boatHornSound");
    bridgeOpen = SoundOn(transform(), "bridgeOpenSound");
    bridgeClose = SoundOn(transform(), "bridgeCloseSound");
}

void BoatCrossing::Start() {
    bus = Bus::GetInstance();
    if (Bus* b = bus.Get())
        busTransform = b->GetTransform();
    for (auto& ref : stopSituations)
        if (StopSituation* s = ref.Get())
            s->onBusStopped.Add(this, &BoatCrossing::OnBusStopped);
    for (auto& ref : stopSituations)
        if (StopSituation* s = ref.Get())
            s->onBusTouch.Add(this, &BoatCrossing::OnBusTouch);
    if (Patch* p = patch.Get()) {
        p->onActiveChange.Add(this, &BoatCrossing::OnPatchActiveChange);
        p->onBusExit.Add(this, &BoatCrossing::OnBusExitPatch);
    }
    for (DrawBridge* leaf : {bridgeA.Get(), bridgeB.Get()})
        if (leaf)
            leaf->onBridgeUp.Add(this, &BoatCrossing::OnBridgeUp);
    for (DrawBridge* leaf : {bridgeA.Get(), bridgeB.Get()})
        if (leaf)
            leaf->onBridgeDown.Add(this, &BoatCrossing::OnBridgeDown);
    // Tells OnDestroy that there are handlers to take off; an object destroyed before its Start
    // has none.
    subscribed_ = true;
    if (!LeavesUsable())
        Debug::LogError("BoatCrossing " + name() +
                        ": a bridge leaf is missing or its clip lacks \"BridgeUp\" / \"BridgeDown\"; the bus "
                        "will not wait for it");
}

void BoatCrossing::OnDestroy() {
    if (!subscribed_)
        return;
    for (auto& ref : stopSituations)
        if (StopSituation* s = ref.Get()) {
            s->onBusStopped.Remove(this, &BoatCrossing::OnBusStopped);
            s->onBusTouch.Remove(this, &BoatCrossing::OnBusTouch);
        }
    if (Patch* p = patch.Get()) {
        p->onActiveChange.Remove(this, &BoatCrossing::OnPatchActiveChange);
        p->onBusExit.Remove(this, &BoatCrossing::OnBusExitPatch);
    }
    for (DrawBridge* leaf : {bridgeA.Get(), bridgeB.Get()})
        if (leaf) {
            leaf->onBridgeUp.Remove(this, &BoatCrossing::OnBridgeUp);
            leaf->onBridgeDown.Remove(this, &BoatCrossing::OnBridgeDown);
        }
    subscribed_ = false;
}

bool BoatCrossing::LeavesUsable() const {
    DrawBridge* a = bridgeA.Get();
    DrawBridge* b = bridgeB.Get();
    // The two leaves must be different objects, because the crossing waits for one report from
    // each.
    return a && b && a != b && a->HasBridgeEvents() && b->HasBridgeEvents();
}

void BoatCrossing::OnPatchActiveChange(Patch*, bool active) {
    // The stop situations follow the patch: they are switched on when it becomes active and off
    // when it stops being so.
    for (auto& ref : stopSituations)
        if (StopSituation* s = ref.Get())
            s->Toggle(active);
}

void BoatCrossing::OnBusExitPatch(Patch*) {}

void BoatCrossing::OnBusTouch(StopSituation* situationIn) {
    // The touched situation stays as it is and its siblings go off, so that the bus is not caught
    // by a second one at the same crossing.
    for (auto& ref : stopSituations)
        if (StopSituation* s = ref.Get(); s && s != situationIn)
            s->Toggle(false);
}

void BoatCrossing::OnBusStopped(StopSituation* situation) {
    // Must be set before the check below, since Continue releases whatever situation is stored
    // here.
    inSituation = situation;
    if (!LeavesUsable()) {
        // Leaves that never report would hold the bus for good.
        Debug::LogError("BoatCrossing " + name() + ": bridge unusable, releasing the bus at once");
        Continue();
        return;
    }
    // Phase and count are set before the leaves start, so that even a report arriving at once is
    // counted. LeavesUsable has just confirmed both pointers, which is why they are used without a
    // test.
    phase_ = Phase::Raising;
    waitingCount = 2;
    bridgeA->Raise();
    bridgeB->Raise();
    if (engine::AudioSource* s = bridgeOpen.Get())
        s->Play();
}

void BoatCrossing::OnBridgeUp() {
    // A leaf passes on each event of its clip, so a report outside the raising phase is dropped
    // and cannot upset the count.
    if (phase_ != Phase::Raising)
        return;
    // The first leaf takes the count from 2 to 1 and nothing happens; the second takes it to 0 and
    // sends the boat, whichever leaf was faster.
    if (--waitingCount == 0) {
        phase_ = Phase::BoatPassing;
        MoveBoat();
    }
}

void BoatCrossing::MoveBoat() {
    for (auto& ref : boatParticleSystems)
        if (engine::ParticleSystem* ps = ref.Get())
            ps->Play();
    if (engine::Animation* a = boatAnimation.Get()) {
        // The boat starts from the beginning of its clip at each crossing, not from where the last
        // run left it.
        a->Rewind();
        a->Play();
    }
    if (boatPassing)
        Invoke("PlayPassing", kPassingSoundDelay);
    if (boatHorning) {
        // The horn sounds 2 to 4 seconds after the boat sets off, thus before the leaves start
        // down at 6.5.
        hornDelay = engine::Random::Range(kHornMinDelay, kHornMaxDelay);
        Invoke("PlayHorn", hornDelay);
    }
    Invoke("Lower", kLowerDelay);
}

void BoatCrossing::PlayPassing() {
    if (engine::AudioSource* s = boatPassing.Get())
        s->Play();
}

void BoatCrossing::PlayHorn() {
    if (engine::AudioSource* s = boatHorning.Get())
        s->Play();
}

void BoatCrossing::Lower() {
    // As with raising, phase and count come first; otherwise OnBridgeDown would ignore an early
    // report and the bus would stay held.
    phase_ = Phase::Lowering;
    waitingCount = 2;
    if (DrawBridge* a = bridgeA.Get())
        a->Lower();
    if (DrawBridge* b = bridgeB.Get())
        b->Lower();
    if (engine::AudioSource* s = bridgeClose.Get())
        s->Play();
}

void BoatCrossing::OnBridgeDown() {
    if (phase_ != Phase::Lowering)
        return;
    // The bus goes only after the second report, so it cannot drive onto a leaf that is still
    // coming down.
    if (--waitingCount == 0) {
        phase_ = Phase::Idle;
        Continue();
    }
}

void BoatCrossing::Continue() {
    // The wake started in MoveBoat runs through the lowering and ends here, together with the wait
    // of the bus.
    for (auto& ref : boatParticleSystems)
        if (engine::ParticleSystem* ps = ref.Get())
            ps->Stop();
    if (StopSituation* s = inSituation.Get())
        s->Release();
    // Forgetting the situation after its release means that a further Continue has nothing to
    // release.
    inSituation = nullptr;
}

void BoatCrossing::describe(engine::ClassBuilder<BoatCrossing>& b) {
    // These names must match the strings given to Invoke in MoveBoat.
    b.Handler("Lower", &BoatCrossing::Lower);
    b.Handler("PlayPassing", &BoatCrossing::PlayPassing);
    b.Handler("PlayHorn", &BoatCrossing::PlayHorn);
}

// ---- leaf

engine::Animation* DrawBridge::Anim() const { return GetComponent<engine::Animation>(); }

// The crossing moves on only through these two events, so a clip lacking either one would leave it
// waiting; no animation or no clip also counts as unusable.
bool DrawBridge::HasBridgeEvents() const {
    engine::Animation* a = Anim();
    if (!a || !a->clip())
        return false;
    const auto& events = a->clip()->events();
    auto has = [&](const char* n) {
        return std::any_of(events.begin(), events.end(), [&](const auto& e) { return e.functionName == n; });
    };
    return has("BridgeUp") && has("BridgeDown");
}

void DrawBridge::Raise() {
    if (engine::Animation* a = Anim()) {
        // The speed is set explicitly because BridgeUp leaves it at 0, at which Play would show no
        // movement.
        AnimationHelper::SetPlaySpeed(a, 1);
        a->Rewind();
        a->Play(engine::PlayMode::StopAll);
    }
}

void DrawBridge::BridgeUp() {
    up_ = true;
    // Stops the clip at the raised pose. The rest of the same clip is the way down, so it must not
    // run on until Lower is called.
    if (engine::Animation* a = Anim())
        AnimationHelper::SetPlaySpeed(a, 0);
    onBridgeUp.Raise();
}

void DrawBridge::Lower() {
    // There is no Play or Rewind here: the clip goes on from the frame where BridgeUp froze it,
    // which needs an earlier Raise.
    if (engine::Animation* a = Anim())
        AnimationHelper::SetPlaySpeed(a, 1);
}

void DrawBridge::BridgeDown() {
    up_ = false;
    onBridgeDown.Raise();
}

void DrawBridge::describe(engine::ClassBuilder<DrawBridge>& b) {
    // The clip's events call the leaf by these names, the same ones HasBridgeEvents looks for.
    b.Handler("BridgeUp", &DrawBridge::BridgeUp);
    b.Handler("BridgeDown", &DrawBridge::BridgeDown);
}
