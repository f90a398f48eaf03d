#pragma once
// One passenger seat of the bus. The seating game seats an animal by a drag over it or
// by a tap on its area; seats are found by their id when passengers are restored.
#include <map>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"

class DrivingGameAnimal;
class InputDetectorBehaviour;

class Seat : public engine::Behaviour {
public:
    using SeatClicked = engine::Event<Seat*>;

    SeatClicked onSeatClick;
    static inline SeatClicked onAnySeatClick;
    // Compared by id only here: the animal's class belongs to the passengers.
    engine::Ref<DrivingGameAnimal> animal;
    int id = -1;
    engine::Ref<engine::Transform> seatingPoint;
    engine::Ref<InputDetectorBehaviour> clickArea;
    float touchTime = 0.5f;
    float touchStartTime = 0.0f;
    static inline std::map<int, engine::Ref<Seat>> instances;

    int GetId() const { return id; }
    engine::Transform* GetSeatingPoint() const { return seatingPoint.Get(); }
    engine::Ref<DrivingGameAnimal> GetAnimal() const { return animal; }
    // Takes the animal without checking that the seat is free.
    void Claim(engine::Ref<DrivingGameAnimal> _animal) { animal = _animal; }
    void Release() { animal = nullptr; }
    // The seat with that id, or none with an error line (bad scene or store data).
    static Seat* GetById(int id);

    // Handlers of the seating game's start and end.
    void OnSeatingGameStarted();
    void OnSeatingGameEnded();
    // The tap test, with the touch record of the input detector.
    void OnTouchAnywhere(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);
    // The tap test on a screen point: a hit on the tap area raises both click events.
    bool TapAt(const engine::Vector2& screenPosition);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<Seat>& b);
    static void ResetClassState();

private:
    bool registered_ = false;
};
