#pragma once
// An animal passenger. It is made by the pool, waits hidden far below the world, and
// is placed by the owners of the places it can hold: a bus-stop waiting place, a
// waiting spot inside the bus, a seat or a zebra-crossing place. Every placing gives up
// the places held before; each claim is two-sided (the place holds the animal, the
// animal holds the place), and a side is only cut while the link still holds, so that
// a place taken over by another animal keeps it.
#include <cstdint>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace engine {
class Animation;
class AudioSource;
class Transform;
}  // namespace engine
class Bus;
class BusStop;
class BusStopAnimalSpot;
class Seat;
class SeatingGameDrag;
class SeatingGameWaitingSpot;
class ZebraAnimalSpot;
class ZebraCrossing;

class DrivingGameAnimal : public engine::Behaviour {
public:
    enum class State : int32_t {
        None = 0,
        Floating = 1,
        FallingToSeat = 2,
        InBus = 3,
        FallingToWait = 4,
        WaitingForBus = 5,
        WaitingForSeat = 6,
        WaitingForZebra = 7,
        WalkingOnZebra = 8,
        WalkingIntoBus = 9,
        WalkingOutOfBus = 10,
        WavingToBus = 11,
    };
    using OnAnimalStateChanged = engine::Event<DrivingGameAnimal*>;

    OnAnimalStateChanged onAnimalStateChanged;
    State state = State::None;
    engine::Ref<engine::Transform> ownTransform;
    engine::Vector3 invisiblePosition{0.0f, -5000.0f, 0.0f};
    engine::Ref<SeatingGameDrag> seatingGameDrag;
    engine::Ref<Seat> claimedSeat;
    engine::Ref<BusStopAnimalSpot> claimedSpot;
    engine::Ref<SeatingGameWaitingSpot> claimedBusWaitingSpot;
    engine::Ref<engine::AudioSource> step;
    engine::Ref<engine::AudioSource> sitSound;
    engine::Ref<ZebraAnimalSpot> waitingAtZebraSpot;
    bool startAtZebraTarget = false;
    float maxWalkingSpeed = 2.0f;
    engine::Ref<Bus> bus;
    float situationScale = 1.4f;
    float outsideScale = 1.8f;
    float normalScale = 1.0f;
    int32_t poolGroup = -1;
    int32_t typeId = -1;
    int32_t zebraLayerId = -1;
    float startHeight = 0.0f;
    float floatingHeight = 0.0f;
    engine::Ref<engine::Transform> shadow;
    engine::Ref<engine::Animation> animation;

    static constexpr float maxRotationSpeed = 12.0f;  // radians per second

    // The zebra crossing's side of the zebra claim: it releases its place and drops the
    // animal's two crossing handlers. The crossing installs it with its classes.
    static inline void (*zebraSpotReleaser)(DrivingGameAnimal& animal) = nullptr;

    void WaitForBusAt(BusStopAnimalSpot* spot, bool immediate);
    // Defined with the zebra crossing's classes.
    void WaitForZebraAt(ZebraAnimalSpot* spot);
    void WalkIntoBusAndWait(const engine::Vector3& start, SeatingGameWaitingSpot* spot);
    void FloatAt(const engine::Vector3& position);
    void SitInBus(Seat* seat, bool immediate);
    void WalkOutOfBusAndDisappear(const engine::Vector3& start, const engine::Vector3& end);
    // Hides the animal and hands it back to its pool group, giving up what it holds.
    void MakeAvailable();
    void ReleaseOccupation();

    State GetState() const { return state; }
    Seat* GetClaimedSeat() const;
    BusStopAnimalSpot* GetClaimedBusStopSpot() const;
    SeatingGameWaitingSpot* GetClaimedBusWaitingSpot() const;
    // Defined with the zebra crossing's classes.
    ZebraAnimalSpot* GetClaimedZebraSpot() const;
    SeatingGameDrag* GetSeatingGameDrag() const;
    void DispatchStateChange();
    // The live list itself: do not walk it across the creation of an animal.
    static std::vector<engine::Ref<DrivingGameAnimal>>& GetAllAnimals() { return instances; }

    // Handlers reached by events, delayed calls and tweens.
    void OnBusDrivingIntoBusStop(BusStop* busStop);
    void OnBusDriveIntoZebra(ZebraCrossing* crossing);
    void OnBusStoppedAtZebra(ZebraCrossing* crossing);
    void OnWalkUpdate(const engine::Value& position);
    void OnWalkComplete();
    void OnFallComplete(const engine::Value& state);
    void TweenToHeight(float height, float time);
    void OnTweenUpdate(const engine::Value& height);
    void SetSitState();
    void OnWalkedIntoBus();
    void OnWalkedOutOfBus();
    void PlayStepFoot(float time);
    engine::Routine PlaySound(float time);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<DrivingGameAnimal>& b);
    static void ResetClassState() {
        instances.clear();
        zebraSpotReleaser = nullptr;
    }

private:
    void SetState(State s);
    void SetUniformScale(float s);
    engine::Transform* Body() const;
    void CutClaims();

    static inline std::vector<engine::Ref<DrivingGameAnimal>> instances;
};

const char* ToString(DrivingGameAnimal::State state);
