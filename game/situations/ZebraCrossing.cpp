/*
 * Fills the crossing with pooled animals while its patch is active and holds the bus until they
 * have crossed. The code covers three sides: the crossing, the spots that record which animal
 * stands where, and the animal methods for waiting and walking. Crossing and animals talk through
 * events: the crossing announces the bus, and each animal reports back through its state changes.
 * waitingForNumAnimals counts the animals still to wave, and reaching zero schedules Continue. A
 * claim links spot, animal and crossing handlers, so these have to be set up and taken down
 * together.
 */
#include "game/situations/ZebraCrossing.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tween.h"
#include "game/passengers/DrivingGameAnimal.h"
#include "game/passengers/DrivingGameAnimalPool.h"
#include "game/road/Patch.h"
#include "game/situations/StopSituation.h"
#include "game/vehicles/Bus.h"
#include "toolkit/Mathf2.h"
#include "toolkit/TweenParams.h"

using engine::Debug;
using engine::Transform;
using engine::Vector3;

// ---- crossing

void ZebraCrossing::Start() {
    animalSpots.clear();
    for (ZebraAnimalSpot* s : GetComponentsInChildren<ZebraAnimalSpot>(true)) animalSpots.emplace_back(s);
    bus = Bus::GetInstance();
    if (Bus* b = bus.Get())
        busTransform = b->GetTransform();
    for (auto& ref : stopSituations)
        if (StopSituation* s = ref.Get())
            s->onBusStopped.Add(this, &ZebraCrossing::OnBusStopped);
    for (auto& ref : stopSituations)
        if (StopSituation* s = ref.Get())
            s->onBusTouch.Add(this, &ZebraCrossing::OnBusTouch);
    for (auto& ref : stopSituations)
        if (StopSituation* s = ref.Get())
            s->onBusDrivingIn.Add(this, &ZebraCrossing::OnBusDrivingIn);
    // The two flags are separate because the patch may be missing while the situations are
    // connected; OnDestroy undoes just what was done.
    subscribedSituations_ = true;
    if (Patch* p = patch.Get()) {
        p->onActiveChange.Add(this, &ZebraCrossing::OnPatchActiveChange);
        p->onBusExit.Add(this, &ZebraCrossing::OnBusExitPatch);
        subscribedPatch_ = true;
    } else {
        Debug::LogError("Patch was not assigned on zebra!");
    }
    // The box starts disabled and is enabled only while a bus stands here. It is centred on the
    // ground object, whose world position must be converted to local space, and flattened to a
    // height of 0.002.
    if (engine::BoxCollider* box = GetCollider()) {
        box->SetEnabled(false);
        if (Transform* g = ground.Get())
            box->SetCenter(transform()->InverseTransformPoint(g->position()));
        Vector3 size = box->size();
        size.y = 0.002f;
        box->SetSize(size);
    }
}

void ZebraCrossing::OnDestroy() {
    // Hands the animals back first, so none keeps a claim or a handler tied to a crossing that is
    // going away.
    RemoveAnimals();
    if (subscribedSituations_)
        for (auto& ref : stopSituations)
            if (StopSituation* s = ref.Get()) {
                s->onBusStopped.Remove(this, &ZebraCrossing::OnBusStopped);
                s->onBusTouch.Remove(this, &ZebraCrossing::OnBusTouch);
                s->onBusDrivingIn.Remove(this, &ZebraCrossing::OnBusDrivingIn);
            }
    subscribedSituations_ = false;
    if (subscribedPatch_)
        if (Patch* p = patch.Get()) {
            p->onActiveChange.Remove(this, &ZebraCrossing::OnPatchActiveChange);
            p->onBusExit.Remove(this, &ZebraCrossing::OnBusExitPatch);
        }
    subscribedPatch_ = false;
}

engine::BoxCollider* ZebraCrossing::GetCollider() const { return GetComponent<engine::BoxCollider>(); }

void ZebraCrossing::OnPatchActiveChange(Patch*, bool active) {
    for (auto& ref : stopSituations)
        if (StopSituation* s = ref.Get())
            s->Toggle(active);
    if (active)
        AddAnimals();
    else
        RemoveAnimals();
    on = active;
}

void ZebraCrossing::AddAnimals() {
    // Starts a fresh count for this activation; RemoveAnimals leaves the old value in place.
    waitingForNumAnimals = 0;
    if (animalSpots.empty()) {
        Debug::LogWarning("ZebraCrossing " + name() + ": no animal spots, nobody crosses");
        return;
    }
    // Both bounds can be drawn. With 3 spots the count is 1, 2 or 3, and the index below first
    // runs from 0 to 2, then from 0 to 1.
    const int count = Mathf2::BetterRandomInt(1, static_cast<int>(animalSpots.size()));
    // Drawing from a copy and erasing each pick keeps two animals off the same spot, while
    // animalSpots stays complete for RemoveAnimals.
    std::vector<engine::Ref<ZebraAnimalSpot>> free = animalSpots;
    for (int i = 0; i < count && !free.empty(); ++i) {
        const int k = Mathf2::BetterRandomInt(0, static_cast<int>(free.size()) - 1);
        ZebraAnimalSpot* spot = free[k].Get();
        free.erase(free.begin() + k);
        DrivingGameAnimal* animal = DrivingGameAnimalPool::GetAvailableAnimal();
        // The pick is used up even when the pool has no animal or the spot is gone, so fewer
        // animals than drawn may wait.
        if (!spot || !animal)
            continue;
        // Also takes the animal out of the available pool, which has to happen before the next one
        // is requested.
        animal->WaitForZebraAt(spot);
        ++waitingForNumAnimals;
        animal->onAnimalStateChanged.Add(this, &ZebraCrossing::OnAnimalStateChange);
    }
}

void ZebraCrossing::RemoveAnimals() {
    for (auto& ref : animalSpots) {
        ZebraAnimalSpot* spot = ref.Get();
        // The animal must be read before Release clears the spot. Once cleared, a spot is skipped,
        // so this may run on bus exit, on deactivation and again on destruction.
        DrivingGameAnimal* animal = spot ? spot->GetAnimal() : nullptr;
        if (!animal)
            continue;
        spot->Release();
        // Removed before the animal returns to the pool, so its later state changes do not reach
        // this crossing's count.
        animal->onAnimalStateChanged.Remove(this, &ZebraCrossing::OnAnimalStateChange);
        // Also drops the animal's crossing handlers, so it never walks onto another zebra.
        animal->MakeAvailable();
    }
}

void ZebraCrossing::OnBusExitPatch(Patch* p) {
    Debug::Log("OnBusExitPatch " + (p ? p->gameObject()->ToString() : std::string("none")));
    RemoveAnimals();
}

void ZebraCrossing::OnBusTouch(StopSituation* situationIn) {
    for (auto& ref : stopSituations)
        if (StopSituation* s = ref.Get(); s && s != situationIn)
            s->Toggle(false);
}

void ZebraCrossing::OnBusDrivingIn(StopSituation*) { onBusDriveIntoZebra.Raise(this); }

void ZebraCrossing::OnBusStopped(StopSituation* situation) {
    if (!on)
        Debug::LogError("OnBusStopped but I'm off");
    inSituation = situation;
    if (engine::BoxCollider* box = GetCollider())
        box->SetEnabled(true);
    // Each waiting animal starts walking from inside this call. inSituation is already set by
    // then, so Continue can find the situation to release.
    onBusStoppedAtZebra.Raise(this);
    // Nobody to wait for: the bus goes on as after the last wave.
    if (waitingForNumAnimals <= 0)
        Invoke("Continue", kReleaseDelay);
}

void ZebraCrossing::OnAnimalStateChange(DrivingGameAnimal* animal) {
    // Animals pass through other states on the way, such as WalkingOnZebra; just the wave at the
    // end counts.
    if (!animal || animal->GetState() != DrivingGameAnimal::State::WavingToBus)
        return;
    // Each animal counts once, even if it waves again. With 3 animals the count goes 2, 1, 0, and
    // the third wave raises the event and schedules the release 2 s later.
    animal->onAnimalStateChanged.Remove(this, &ZebraCrossing::OnAnimalStateChange);
    if (--waitingForNumAnimals <= 0) {
        onAnimalsCrossedZebra.Raise(this);
        Invoke("Continue", kReleaseDelay);
    }
}

void ZebraCrossing::Continue() {
    if (engine::BoxCollider* box = GetCollider())
        box->SetEnabled(false);
    if (StopSituation* s = inSituation.Get())
        s->Release();
    inSituation = nullptr;
}

void ZebraCrossing::describe(engine::ClassBuilder<ZebraCrossing>& b) {
    b.Handler("Continue", &ZebraCrossing::Continue);
}

// ---- spot

void ZebraAnimalSpot::Awake() {
    ownTransform = transform();
    // Gives the animal class a function for dropping a claim. The hook is static, so every spot
    // stores the same value.
    DrivingGameAnimal::zebraSpotReleaser = &ReleaseZebraClaim;
}

void ZebraAnimalSpot::Claim(DrivingGameAnimal* _animal) { animal = _animal; }

DrivingGameAnimal* ZebraAnimalSpot::GetAnimal() const { return animal.Get(); }

void ReleaseZebraClaim(DrivingGameAnimal& animal) {
    ZebraAnimalSpot* spot = animal.waitingAtZebraSpot.Get();
    if (!spot)
        return;
    // The place may already be free or held by another animal, as when RemoveAnimals clears it
    // first, so it is released only if this animal still has it. The handlers are removed either
    // way.
    if (spot->GetAnimal() == &animal)
        spot->Release();
    if (ZebraCrossing* crossing = spot->GetZebraCrossing()) {
        crossing->onBusStoppedAtZebra.Remove(&animal, &DrivingGameAnimal::OnBusStoppedAtZebra);
        crossing->onBusDriveIntoZebra.Remove(&animal, &DrivingGameAnimal::OnBusDriveIntoZebra);
    }
}

// ---- the animal's side of the crossing

void DrivingGameAnimal::WaitForZebraAt(ZebraAnimalSpot* spot) {
    Transform* spotT = spot ? spot->GetTransform() : nullptr;
    Transform* target = spot ? spot->GetTargetSpot() : nullptr;
    // Checked before anything changes, so a refused animal keeps its place, parent and pool
    // status.
    if (!spotT || !target) {
        Debug::LogError("DrivingGameAnimal.WaitForZebraAt: no crossing place for " + gameObject()->name());
        return;
    }
    zebraSpotReleaser = &ReleaseZebraClaim;
    DrivingGameAnimalPool::MakeUnAvailable(this);
    // An even draw decides from which side the animal starts; facing, position and walking
    // direction all follow from this flag.
    startAtZebraTarget = Mathf2::BetterRandomInt(0, 1) == 1;
    transform()->SetParent(nullptr, true);
    transform()->SetForward(startAtZebraTarget ? target->forward() : spotT->forward());
    ReleaseOccupation();
    SetUniformScale(outsideScale);
    spot->Claim(this);
    waitingAtZebraSpot = spot;
    // Both handlers belong to the claim and come off together, in OnBusStoppedAtZebra or in
    // ReleaseZebraClaim.
    if (ZebraCrossing* crossing = spot->GetZebraCrossing()) {
        crossing->onBusStoppedAtZebra.Add(this, &DrivingGameAnimal::OnBusStoppedAtZebra);
        crossing->onBusDriveIntoZebra.Add(this, &DrivingGameAnimal::OnBusDriveIntoZebra);
    }
    transform()->SetPosition(startAtZebraTarget ? target->position() : spotT->position());
    // Read after the move, so that it holds the height of the chosen side and not of the animal's
    // former place.
    startHeight = transform()->position().y;
    SetState(State::WaitingForZebra);
}

ZebraAnimalSpot* DrivingGameAnimal::GetClaimedZebraSpot() const { return waitingAtZebraSpot.Get(); }

void DrivingGameAnimal::OnBusStoppedAtZebra(ZebraCrossing* crossing) {
    ZebraAnimalSpot* spot = waitingAtZebraSpot.Get();
    // Unsubscribes before the spot is checked, so one stop of the bus gives at most one walk, even
    // if the spot has gone.
    if (crossing) {
        crossing->onBusStoppedAtZebra.Remove(this, &DrivingGameAnimal::OnBusStoppedAtZebra);
        crossing->onBusDriveIntoZebra.Remove(this, &DrivingGameAnimal::OnBusDriveIntoZebra);
    }
    if (!spot || !spot->GetTargetSpot())
        return;
    // The end is the side opposite to the start chosen in WaitForZebraAt.
    const Vector3 end = startAtZebraTarget ? spot->GetTransform()->position() : spot->GetTargetSpot()->position();
    const Vector3 from = transform()->position();
    const float distance = glm::length(end - from);
    TweenParams t;
    t.from = engine::Value(from);
    t.to = engine::Value(end);
    // With linear easing the animal walks at a constant maxWalkingSpeed: 6 units at speed 2 take 3
    // s. A speed of 0 gives time 0 instead of a division by zero.
    t.time = maxWalkingSpeed > 0.0f ? distance / maxWalkingSpeed : 0.0f;
    t.easeType = engine::EaseType::linear;
    t.onUpdate = "OnWalkUpdate";
    t.onUpdateTarget = gameObject();
    t.onComplete = "OnWalkComplete";
    t.onCompleteTarget = gameObject();
    engine::Tween::ValueTo(gameObject(), t.ToHash());
    SetState(State::WalkingOnZebra);
}
