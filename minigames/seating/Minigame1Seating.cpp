#include "minigames/seating/Minigame1Seating.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/passengers/DrivingGameAnimal.h"
#include "game/situations/BusStop.h"
#include "game/vehicles/Bus.h"
#include "minigames/seating/SeatingCamera.h"
#include "minigames/seating/SeatingGameDrag.h"

void Minigame1Seating::describe(engine::ClassBuilder<Minigame1Seating>& b) {
    b.Handler("End", &Minigame1Seating::End);
}

BusStop* Minigame1Seating::GetBusStop() const {
    return stop.Get();
}

void Minigame1Seating::Awake() {
    instance = this;
}

void Minigame1Seating::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void Minigame1Seating::StartGame(BusStop* busStop) {
    engine::Debug::Log("Minigame1Seating.StartGame " +
                       (busStop ? busStop->gameObject()->name() : std::string("none")));
    // Taken before the announcement: the boarding animal raises inBus during it.
    SeatingGameDrag::inBusAtStart = SeatingGameDrag::inBus;
    onSeatingGameStarted.Raise();
    stop = busStop;
    bus = Bus::GetInstance();
    if (Bus* b = bus.Get())
        if (SeatingCamera* cam = b->seatingCamera.Get())
            cam->Toggle(true);
    active = true;
    // A copy: no animal is made here, but a handler must not change what is walked.
    const auto animals = DrivingGameAnimal::GetAllAnimals();
    for (const auto& a : animals)
        if (DrivingGameAnimal* animal = a.Get()) {
            animal->onAnimalStateChanged.Remove(this, &Minigame1Seating::OnAnimalStateChanged);
            animal->onAnimalStateChanged.Add(this, &Minigame1Seating::OnAnimalStateChanged);
        }
    engine::Input::SetMultiTouchEnabled(false);
    // The game ends only when a new passenger sits: at a stop where nobody boards (no
    // animal waiting, no free place in the bus) the bus would stand there for good.
    const int boarded =
        SeatingGameDrag::inBus - SeatingGameDrag::inBusAtStart + (SeatingGameDrag::animalExited ? 1 : 0);
    if (boarded <= 0) {
        engine::Debug::LogWarning("Minigame1Seating: nobody boards at this stop, ending the game");
        Invoke("End", endDelay);
    }
}

void Minigame1Seating::OnAnimalStateChanged(DrivingGameAnimal* animal) {
    if (animal && animal->GetState() == DrivingGameAnimal::State::InBus && !IsInvoking("End"))
        Invoke("End", endDelay);
}

void Minigame1Seating::End() {
    if (!active)
        return;
    active = false;
    const auto animals = DrivingGameAnimal::GetAllAnimals();
    for (const auto& a : animals)
        if (DrivingGameAnimal* animal = a.Get())
            animal->onAnimalStateChanged.Remove(this, &Minigame1Seating::OnAnimalStateChanged);
    engine::Debug::Log("Minigame1Seating.End");
    onSeatingGameEnded.Raise();
    engine::Input::SetMultiTouchEnabled(true);
}
