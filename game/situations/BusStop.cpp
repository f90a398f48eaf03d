/*
 * When the patch becomes active the stop moves to its visible position and draws waiting animals
 * from the pool. A bus stopping in one of its situations sets inSituation and starts the seating
 * game; when the game ends, that stop releases the bus and sends back animals at other active
 * stops for whom no seat is left. The static instances list lets one stop reach the others. Both
 * the place and the animal record who waits where, and the two must agree before an animal is sent
 * back.
 */
#include "game/situations/BusStop.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/passengers/DrivingGameAnimal.h"
#include "game/passengers/DrivingGameAnimalPool.h"
#include "game/road/Patch.h"
#include "game/situations/BusStopAnimalSpot.h"
#include "game/situations/StopSituation.h"
#include "game/vehicles/Bus.h"
#include "minigames/seating/Minigame1Seating.h"
#include "minigames/seating/Seat.h"
#include "toolkit/Mathf2.h"

using engine::Debug;

Patch* BusStop::GetPatch() const {
    return patch.Get();
}

void BusStop::Awake() {
    // Stops register before any Start runs on them, and OnDestroy takes them off the list again.
    instances.emplace_back(this);
}

void BusStop::Start() {
    for (auto& ref : situations) {
        StopSituation* s = ref.Get();
        if (!s)
            continue;
        s->Toggle(true);
        s->onBusDrivingIn.Add(this, &BusStop::OnBusDrivingIn);
        s->onBusStopped.Add(this, &BusStop::OnBusStopped);
        s->onBusTouch.Add(this, &BusStop::OnBusTouch);
    }
    animalSpots.clear();
    for (BusStopAnimalSpot* spot : gameObject()->GetComponentsInChildren<BusStopAnimalSpot>(true))
        animalSpots.emplace_back(spot);
    if (animalSpots.empty())
        Debug::LogError("BusStop " + gameObject()->name() +
                        " has no waiting place: no animal will wait here");
    ownTransform = transform();
    if (Bus* b = Bus::GetInstance())
        busTransform = b->GetTransform();
    // The placed position has to be read before the stop is moved away. Example: (10, 0, 5) is
    // kept as visible and (10, 5000, 5) becomes the hidden one.
    visiblePosition = transform()->localPosition();
    invisiblePosition = visiblePosition + engine::Vector3(0, 5000, 0);
    transform()->SetLocalPosition(invisiblePosition);
    if (Patch* p = patch.Get())
        p->onActiveChange.Add(this, &BusStop::OnPatchActiveChange);
    else
        Debug::LogError("BusStop " + gameObject()->name() + " has no patch");
    if (Minigame1Seating* game = Minigame1Seating::GetInstance()) {
        game->onSeatingGameStarted.Add(this, &BusStop::OnSeatingGameStarted);
        game->onSeatingGameEnded.Add(this, &BusStop::OnSeatingGameEnded);
        // OnDestroy looks at this flag, so handlers are removed from the game only if they were
        // added.
        subscribedSeating_ = true;
    } else {
        Debug::LogError("BusStop " + gameObject()->name() + ": no seating game in the scene");
    }
}

void BusStop::OnDestroy() {
    // Entries whose stop no longer exists are dropped along with this one.
    std::erase_if(instances, [this](const engine::Ref<BusStop>& s) { return !s || s.Get() == this; });
    if (Patch* p = patch.Get())
        p->onActiveChange.Remove(this, &BusStop::OnPatchActiveChange);
    if (subscribedSeating_)
        if (Minigame1Seating* game = Minigame1Seating::GetInstance()) {
            game->onSeatingGameStarted.Remove(this, &BusStop::OnSeatingGameStarted);
            game->onSeatingGameEnded.Remove(this, &BusStop::OnSeatingGameEnded);
        }
}

bool BusStop::HasStopSituation(const StopSituation* situation) const {
    return situation &&
           std::any_of(situations.begin(), situations.end(),
                       [situation](const engine::Ref<StopSituation>& s) { return s.Get() == situation; });
}

// Places destroyed since Start are left out, so callers get pointers they need not test.
std::vector<BusStopAnimalSpot*> BusStop::GetAnimalSpots() const {
    std::vector<BusStopAnimalSpot*> out;
    for (const auto& s : animalSpots)
        if (BusStopAnimalSpot* spot = s.Get())
            out.push_back(spot);
    return out;
}

void BusStop::OnPatchActiveChange(Patch*, bool active) {
    if (active) {
        transform()->SetLocalPosition(visiblePosition);
        AddAnimals();
    } else {
        // Only an animal that still stands here goes back: one that boarded the bus or
        // was placed elsewhere since keeps its new place.
        for (BusStopAnimalSpot* spot : GetAnimalSpots()) {
            DrivingGameAnimal* animal = spot->GetAnimal();
            // The place may still name an animal that has since claimed another spot or none. Such
            // an animal is left alone and only the place's own reference is cleared.
            if (animal && animal->GetClaimedBusStopSpot() == spot)
                animal->MakeAvailable();
            else if (animal)
                spot->Release();
        }
    }
    activated = active;
}

void BusStop::AddAnimals() {
    // With maxAnimalsForPickup at 1 both bounds are 1, so one animal is asked for.
    const int count = Mathf2::BetterRandomInt(1, maxAnimalsForPickup);
    std::vector<BusStopAnimalSpot*> candidates = GetAnimalSpots();
    for (int i = 0; i < count && !candidates.empty(); ++i) {
        // Equal chance for every place (the rounding draw would give the ends half weight).
        const size_t index =
            static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())));
        BusStopAnimalSpot* place = candidates[index];
        // A drawn place leaves the list, so two animals cannot be given the same one in this call.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
        DrivingGameAnimal* animal = DrivingGameAnimalPool::GetAvailableAnimal();
        // An empty pool ends the filling early; animals already placed stay.
        if (!animal)
            return;
        animal->WaitForBusAt(place, true);
    }
}

void BusStop::SwitchOthersOff(const StopSituation* keep) {
    for (auto& ref : situations)
        if (StopSituation* s = ref.Get(); s && s != keep)
            s->Toggle(false);
}

void BusStop::OnBusTouch(StopSituation* situationIn) {
    SwitchOthersOff(situationIn);
}

void BusStop::OnBusDrivingIn(StopSituation* situation) {
    SwitchOthersOff(situation);
    // Remembered because the end of the seating game does not say which situation holds the bus.
    stopSituation = situation;
    onBusDrivingIn.Raise(this);
}

void BusStop::OnBusStopped(StopSituation*) {
    // Set first: the seating game asks every waiting animal's stop whether the bus is here.
    inSituation = true;
    if (Minigame1Seating* game = Minigame1Seating::GetInstance())
        game->StartGame(this);
    else
        Debug::LogError("BusStop " + gameObject()->name() + ": no seating game to start");
}

void BusStop::OnSeatingGameEnded() {
    // The game's end reaches all subscribed stops, but only the one where the bus stands may
    // release it.
    if (!inSituation)
        return;
    inSituation = false;
    if (StopSituation* s = stopSituation.Get())
        s->Release();
    // Comes after the game, when the seats show who has boarded and the free ones can be counted.
    DeleteTooManyOnOtherStops();
}

void BusStop::DeleteTooManyOnOtherStops() {
    Bus* b = Bus::GetInstance();
    if (!b)
        return;
    int freeSeats = 0;
    for (const auto& s : b->GetSeats())
        if (Seat* seat = s.Get(); seat && !seat->GetAnimal())
            ++freeSeats;
    // More animals waiting ahead than free seats: the surplus goes back to the pool.
    const auto stops = instances;
    for (const auto& ref : stops) {
        BusStop* stop = ref.Get();
        // This stop is passed over, as are stops whose patch is not active.
        if (!stop || stop == this || !stop->activated)
            continue;
        for (BusStopAnimalSpot* spot : stop->GetAnimalSpots()) {
            DrivingGameAnimal* animal = spot->GetAnimal();
            if (!animal || animal->GetClaimedBusStopSpot() != spot)
                continue;
            // Each waiting animal uses up one free seat. With 2 seats and 3 animals the count goes
            // 1, 0, -1, so the third is sent back; which one that is depends on the order of stops
            // and places.
            if (--freeSeats < 0)
                animal->MakeAvailable();
        }
    }
}

void BusStop::ImmediateDriveIn() {
    std::vector<StopSituation*> live;
    for (auto& ref : situations)
        if (StopSituation* s = ref.Get())
            live.push_back(s);
    if (live.empty()) {
        Debug::LogError("BusStop " + gameObject()->name() + " has no stop situation to pull the bus into");
        return;
    }
    // Both bounds can be drawn here, hence the minus one: with two live situations the index is 0
    // or 1. Drawing from live, not situations, avoids picking an empty reference.
    const int index = Mathf2::BetterRandomInt(0, static_cast<int>(live.size()) - 1);
    live[static_cast<size_t>(index)]->DriveInBus();
}
