#pragma once
// The seating game's part on every animal passenger: boarding at the stop where the
// bus stands, the drag onto a seat or the tap on one, the passenger who gets off, and
// the store of seated passengers across scene changes ("animal" + k).
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"

namespace engine {
class AudioSource;
class BoxCollider;
class Transform;
}  // namespace engine
class Bus;
class DrivingGameAnimal;
class DrivingGameAnimalAudio;
class DrivingGameAnimalGraphic;
class Seat;
class SeatingCamera;
class StopSituation;

class SeatingGameDrag : public engine::Behaviour {
public:
    // Drag points this far or more beyond the seating camera in world z are ignored.
    static constexpr float kMaxDepthFromCamera = 5.2f;
    static constexpr float kSeatPickRadius = 0.15f;

    engine::Ref<DrivingGameAnimal> animal;
    engine::Ref<SeatingCamera> seatingCamera;
    engine::Ref<engine::BoxCollider> seatingGameDragArea;
    engine::Ref<engine::Transform> seatingGameDragAreaTransform;
    engine::Ref<Bus> bus;
    int fingerId = -1;
    engine::Ref<engine::Transform> ownTransform;
    bool seatingGameActive = false;
    float origColliderHeight = 0.0f;
    engine::Ref<engine::BoxCollider> ownCollider;
    engine::Ref<engine::AudioSource> sound;
    engine::Ref<DrivingGameAnimalGraphic> graphic;
    engine::Ref<DrivingGameAnimalAudio> audio;
    engine::Plane currentDragPlane;
    engine::Vector3 touchOffset{0.0f};

    static inline std::vector<engine::Ref<SeatingGameDrag>> instances;
    static inline bool animalExited = false;
    static inline int inBus = 0;
    // inBus as it was before the current game's start was announced: boarding during
    // the announcement must not make a bus look full.
    static inline int inBusAtStart = 0;

    DrivingGameAnimal* GetAnimal() const;
    static void Save();
    static void Load();

    void OnSeatingGameStarted();
    void OnSeatingGameEnded();
    void OnBusDrivingInAny(StopSituation* situation);
    void OnAnimalStateChange(DrivingGameAnimal* animal);
    void OnSeatClicked(Seat* seat);
    void OnTouch(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);
    void DropToSeat(Seat* seat);
    // Where the ray from the screen point meets the drag plane; false when it misses.
    bool RayCastFloorPlane(const engine::Vector2& screenPoint, engine::Vector3& point) const;
    // The drag step for a pointer at screenPoint (what Update does each frame).
    void DragTo(const engine::Vector2& screenPoint);
    // The take and the release without a touch detector (tests, tools).
    void TakeAt(int finger, const engine::Vector3& worldPoint);
    void LetGo();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<SeatingGameDrag>& b);
    static void ResetClassState() {
        instances.clear();
        animalExited = false;
        inBus = 0;
        inBusAtStart = 0;
    }

private:
    bool subscribedStateChange_ = false;
    bool subscribedSeatClick_ = false;
};
