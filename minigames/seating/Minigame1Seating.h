#pragma once
// The seating game's controller: started by a bus stop when the bus has stopped there,
// ended (by name, endDelay after a new passenger sits) once per start.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class Bus;
class BusStop;
class DrivingGameAnimal;

class Minigame1Seating : public engine::Behaviour {
public:
    using OnSeatingGameStarted = engine::Event<>;
    using OnSeatingGameEnded = engine::Event<>;

    OnSeatingGameStarted onSeatingGameStarted;
    OnSeatingGameEnded onSeatingGameEnded;
    engine::Ref<Bus> bus;
    engine::Ref<BusStop> stop;
    float endDelay = 1.0f;
    bool active = false;

    static inline engine::Ref<Minigame1Seating> instance;

    static Minigame1Seating* GetInstance() { return instance.Get(); }
    void StartGame(BusStop* stop);
    bool IsPlaying() const { return active; }
    BusStop* GetBusStop() const;
    // Runs once per game: a second call (two passengers seated, a stray delayed call)
    // does nothing.
    void End();
    void OnAnimalStateChanged(DrivingGameAnimal* animal);

    void Awake() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<Minigame1Seating>& b);
    static void ResetClassState() { instance = nullptr; }
};
