/*
 * Moves one animal through the seating game: out of the bus, in from the stop, or by drag or tap
 * onto a seat. When a game starts, each animal looks at its own state to decide whether it may
 * leave or should board. A boarded animal becomes draggable once it waits for a seat; touches then
 * move it over a plane inside the bus until it is dropped on a free seat. The passenger count and
 * the mark that someone has left are shared by all instances, and seated passengers are stored and
 * restored through the save game.
 */
#include "minigames/seating/SeatingGameDrag.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/flow/SaveGame.h"
#include "game/passengers/DrivingGameAnimal.h"
#include "game/passengers/DrivingGameAnimalAudio.h"
#include "game/passengers/DrivingGameAnimalGraphic.h"
#include "game/passengers/DrivingGameAnimalPool.h"
#include "game/situations/BusStop.h"
#include "game/situations/BusStopAnimalSpot.h"
#include "game/situations/StopSituation.h"
#include "game/vehicles/Bus.h"
#include "minigames/seating/Minigame1Seating.h"
#include "minigames/seating/Seat.h"
#include "minigames/seating/SeatingCamera.h"
#include "minigames/seating/SeatingGameWaitingSpot.h"
#include "toolkit/input/InputDetectorTouch.h"

using engine::Debug;
using engine::Transform;
using engine::Vector3;
using State = DrivingGameAnimal::State;

void SeatingGameDrag::describe(engine::ClassBuilder<SeatingGameDrag>& b) {
    b.Handler("OnTouch", &SeatingGameDrag::OnTouch);
    b.Handler("OnTouchReleaseAnywhere", &SeatingGameDrag::OnTouchReleaseAnywhere);
}

DrivingGameAnimal* SeatingGameDrag::GetAnimal() const {
    return animal.Get();
}

void SeatingGameDrag::Awake() {
    instances.emplace_back(this);
    if (Transform* t = transform()->Find("pickup_sound"))
        sound = t->gameObject()->GetComponent<engine::AudioSource>();
    graphic = GetComponent<DrivingGameAnimalGraphic>();
    audio = GetComponent<DrivingGameAnimalAudio>();
}

void SeatingGameDrag::Start() {
    if (Minigame1Seating* game = Minigame1Seating::GetInstance()) {
        game->onSeatingGameStarted.Add(this, &SeatingGameDrag::OnSeatingGameStarted);
        game->onSeatingGameEnded.Add(this, &SeatingGameDrag::OnSeatingGameEnded);
    } else {
        Debug::LogError("SeatingGameDrag: no seating game in the scene for " + gameObject()->name());
    }
    bus = Bus::GetInstance();
    if (Bus* b = bus.Get()) {
        // Dragging needs a box, because DragTo clamps with its centre and size.
        seatingCamera = b->seatingCamera;
        // A missing area is reported when a drag meets it.
        auto* area = dynamic_cast<engine::BoxCollider*>(b->GetSeatingGameDragArea());
        if (!area && b->GetSeatingGameDragArea())
            Debug::LogError("SeatingGameDrag: the bus's drag area is not a box collider");
        seatingGameDragArea = area;
        if (area)
            seatingGameDragAreaTransform = area->transform();
    }
    animal = GetComponent<DrivingGameAnimal>();
    ownTransform = transform();
    ownCollider = GetComponent<engine::BoxCollider>();
    if (engine::BoxCollider* c = ownCollider.Get())
        origColliderHeight = c->size().y * 0.5f;
    else
        Debug::LogError("SeatingGameDrag: " + gameObject()->name() + " has no box collider");
    // This event is static and can outlive the animal, so OnDestroy has to take the handler off
    // again.
    StopSituation::onBusDrivingInAny.Add(this, &SeatingGameDrag::OnBusDrivingInAny);
}

void SeatingGameDrag::OnDestroy() {
    // References to objects that are already gone are swept out along with this one.
    std::erase_if(instances, [this](const engine::Ref<SeatingGameDrag>& d) { return !d || d.Get() == this; });
    animalExited = false;
    inBus = 0;
    if (Minigame1Seating* game = Minigame1Seating::GetInstance()) {
        game->onSeatingGameStarted.Remove(this, &SeatingGameDrag::OnSeatingGameStarted);
        game->onSeatingGameEnded.Remove(this, &SeatingGameDrag::OnSeatingGameEnded);
    }
    Seat::onAnySeatClick.Remove(this, &SeatingGameDrag::OnSeatClicked);
    StopSituation::onBusDrivingInAny.Remove(this, &SeatingGameDrag::OnBusDrivingInAny);
}

// An animal cheers only when the bus drives in at the stop where it has claimed a spot. Situations
// of other kinds and other stops are ignored.
void SeatingGameDrag::OnBusDrivingInAny(StopSituation* situation) {
    DrivingGameAnimal* a = animal.Get();
    if (!a || !situation || situation->GetSituationType() != StopSituation::SituationType::BusStop)
        return;
    BusStopAnimalSpot* spot = a->GetClaimedBusStopSpot();
    BusStop* stop = spot ? spot->GetBusStop() : nullptr;
    if (!stop || !stop->HasStopSituation(situation))
        return;
    if (auto* g = graphic.Get())
        g->Cheer(true);
    if (auto* au = audio.Get())
        au->Cheer();
}

// Passengers already in the bus take the first branch, where one of them may leave. Animals
// waiting at the stop the bus stands at take the second and board. An animal in any other state
// does nothing.
void SeatingGameDrag::OnSeatingGameStarted() {
    DrivingGameAnimal* a = animal.Get();
    Bus* b = bus ? bus.Get() : Bus::GetInstance();
    if (!a || !b)
        return;
    if (a->GetState() == State::InBus) {
        const int seats = static_cast<int>(b->GetSeats().size());
        Debug::Log(std::string("OnSeatingGameStarted ") + Debug::Bool(animalExited) + " " +
                   std::to_string(inBus) + " " + std::to_string(seats));
        // The flag is shared, so at most one passenger leaves per game: once one has gone, those
        // asked later skip the draw.
        if (!animalExited) {
            const float r = engine::Random::Range(0.0f, 100.0f);
            // Each passenger asked has about an even chance to leave. With 4 seats and 4
            // passengers at the start the first one asked leaves without regard to the draw, which
            // makes room. The count taken before the start event is used because boarding animals
            // may already have raised inBus during it.
            const bool doExit = r > 50.0f || inBusAtStart >= seats;
            Debug::Log(std::string("doExit ") + Debug::Bool(doExit));
            if (doExit) {
                const auto& spots = b->GetSeatingGameWaitSpots();
                SeatingGameWaitingSpot* first = spots.empty() ? nullptr : spots[0].Get();
                Transform* out = b->GetSeatingWalkOutSpot();
                if (!first || !first->GetTransform() || !out) {
                    Debug::LogError("SeatingGameDrag: the bus has no first waiting place or walk-out point");
                } else {
                    // Flag and count change only after the route has been checked, so a bus
                    // without these points loses no passenger from the count.
                    animalExited = true;
                    a->WalkOutOfBusAndDisappear(first->GetTransform()->position(), out->position());
                    --inBus;
                }
            }
        }
        // A seated passenger must not be picked up, and a disabled collider is left out of physics
        // queries.
        if (auto* c = ownCollider.Get())
            c->SetEnabled(false);
        return;
    }
    if (a->GetState() != State::WaitingForBus)
        return;
    BusStopAnimalSpot* spot = a->GetClaimedBusStopSpot();
    BusStop* stop = spot ? spot->GetBusStop() : nullptr;
    if (!stop || !stop->IsInSituation())
        return;
    // The loop does not stop at the first match, so the last free place wins: with places 0 and 2
    // free, place 2 is taken.
    SeatingGameWaitingSpot* target = nullptr;
    for (const auto& s : b->GetSeatingGameWaitSpots())
        if (SeatingGameWaitingSpot* w = s.Get(); w && !w->GetAnimal())
            target = w;
    Transform* in = b->GetSeatingWalkInSpot();
    if (!target || !in) {
        Debug::LogError("SeatingGameDrag: no free waiting place or walk-in point in the bus for " +
                        gameObject()->name());
        return;
    }
    a->WalkIntoBusAndWait(in->position(), target);
    // The flags keep an animal that boards again from being subscribed twice, which would run the
    // handlers twice per event.
    if (!subscribedStateChange_) {
        a->onAnimalStateChanged.Add(this, &SeatingGameDrag::OnAnimalStateChange);
        subscribedStateChange_ = true;
    }
    // Boarding counts at once, before the animal sits. Minigame1Seating relies on this: with 3 at
    // the start, one leaving and one boarding, it reckons 3 - 3 + 1 = 1 boarded and keeps the game
    // open.
    ++inBus;
    if (!subscribedSeatClick_) {
        Seat::onAnySeatClick.Add(this, &SeatingGameDrag::OnSeatClicked);
        subscribedSeatClick_ = true;
    }
    if (auto* c = ownCollider.Get())
        c->SetEnabled(true);
}

void SeatingGameDrag::OnSeatingGameEnded() {
    // Lets a passenger leave again in the next game.
    animalExited = false;
}

// Fits the collider and the drag permission to the animal's state. Box sizes are full lengths
// while the stored height is a half, hence the doubling: a box 1.5 high is kept as 0.75 and comes
// back as 1.5, and a floating one is 1998 high.
void SeatingGameDrag::OnAnimalStateChange(DrivingGameAnimal* a) {
    if (!a)
        return;
    engine::BoxCollider* c = ownCollider.Get();
    switch (a->GetState()) {
        case State::Floating:
            if (c) {
                const Vector3 s = c->size();
                c->SetSize(Vector3(s.x, 2.0f * 999.0f, s.z));
            }
            break;
        case State::InBus:
            if (c) {
                const Vector3 s = c->size();
                c->SetSize(Vector3(s.x, 2.0f * origColliderHeight, s.z));
                c->SetEnabled(false);
            }
            // The ride's changes end here, so the handler takes itself off while the event is
            // being raised; clearing the flag lets the next boarding subscribe again.
            a->onAnimalStateChanged.Remove(this, &SeatingGameDrag::OnAnimalStateChange);
            subscribedStateChange_ = false;
            break;
        case State::WaitingForSeat:
            // From here on TakeAt and DragTo's callers accept the animal; DropToSeat withdraws
            // this.
            seatingGameActive = true;
            Debug::Log("SeatingGameDrag: " + gameObject()->name() + " waits for a seat");
            break;
        default:
            break;
    }
}

void SeatingGameDrag::OnTouch(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    if (!touch)
        return;
    TakeAt(touch->fingerId, touch->worldPosition);
}

// Begins a drag by noting the finger, the grip point and the plane to move in. An animal already
// falling to a seat or to its waiting place cannot be caught.
void SeatingGameDrag::TakeAt(int finger, const Vector3& worldPoint) {
    DrivingGameAnimal* a = animal.Get();
    if (!seatingGameActive || !a || a->GetState() == State::FallingToSeat ||
        a->GetState() == State::FallingToWait)
        return;
    Debug::Log("touch animal");
    fingerId = finger;
    if (auto* s = sound.Get())
        s->Play();
    Transform* area = seatingGameDragAreaTransform.Get();
    if (!area) {
        Debug::LogError("SeatingGameDrag: no drag area to drag " + gameObject()->name() + " in");
        fingerId = -1;
        return;
    }
    // The plane lies parallel to the drag area's floor at the height of the touched point: in an
    // unscaled area, a touch 0.3 above its origin gives a plane 0.3 up. The offset keeps the
    // animal from jumping so that its origin sits under the finger.
    const float b = area->InverseTransformPoint(worldPoint).y;
    touchOffset = worldPoint - transform()->position();
    const Vector3 up = area->up();
    currentDragPlane = engine::Plane(up, area->position() + up * b);
}

// Finds where the screen point meets the drag plane. On false the point is left unset, so callers
// must not use it.
bool SeatingGameDrag::RayCastFloorPlane(const engine::Vector2& screenPoint, Vector3& point) const {
    SeatingCamera* cam = seatingCamera.Get();
    engine::Camera* c = cam ? cam->GetCamera() : nullptr;
    if (!c)
        return false;
    const engine::Ray ray = c->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    float enter = 0.0f;
    if (!currentDragPlane.Raycast(ray, enter))
        return false;
    point = ray.GetPoint(enter);
    return true;
}

void SeatingGameDrag::Update() {
    if (!seatingGameActive || fingerId < 0)
        return;
    // The pointer is read every frame instead of waiting for touch events. StartGame in
    // Minigame1Seating turns multi-touch off, so a single position is enough.
    const Vector3 m = engine::Input::mousePosition();
    DragTo(engine::Vector2(m.x, m.y));
}

void SeatingGameDrag::DragTo(const engine::Vector2& screenPoint) {
    DrivingGameAnimal* a = animal.Get();
    engine::BoxCollider* area = seatingGameDragArea.Get();
    Transform* areaT = seatingGameDragAreaTransform.Get();
    SeatingCamera* cam = seatingCamera.Get();
    Transform* camT = cam ? cam->GetTransform() : nullptr;
    if (!a || !area || !areaT || !camT)
        return;
    Vector3 p;
    if (!RayCastFloorPlane(screenPoint, p))
        return;
    // Too far from the camera: measured along the camera's view, so that the limit holds
    // whichever way the bus faces.
    if (glm::dot(p - camT->position(), camT->forward()) >= kMaxDepthFromCamera)
        return;
    // Clamping in the area's own space keeps the limits right when the bus is turned: with centre
    // 0 and half size 1, a local x of 1.7 becomes 1. The y value is not clamped, so the point
    // stays at the height of the grip. The limit holds for the gripped point, and the offset is
    // taken off afterwards.
    Vector3 local = areaT->InverseTransformPoint(p);
    const Vector3 c = area->center();
    const Vector3 e = area->size() * 0.5f;
    local.x = std::clamp(local.x, c.x - e.x, c.x + e.x);
    local.z = std::clamp(local.z, c.z - e.z, c.z + e.z);
    a->FloatAt(areaT->TransformPoint(local) - touchOffset);
}

void SeatingGameDrag::OnTouchReleaseAnywhere(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    // Releases of other fingers arrive here too and must not end this drag.
    if (!touch || touch->fingerId != fingerId)
        return;
    LetGo();
}

// Ends the drag and drops the animal on the first free seat the sphere query returns, which need
// not be the nearest. If there is none, the animal stays where it was let go and can be picked up
// again, as seatingGameActive is still set.
void SeatingGameDrag::LetGo() {
    if (!seatingGameActive || fingerId < 0)
        return;
    fingerId = -1;
    for (engine::Collider* c : engine::Physics::OverlapSphere(transform()->position(), kSeatPickRadius)) {
        // The tap area's collider sits on a child of the seat.
        Seat* seat = c ? c->GetComponentInParent<Seat>() : nullptr;
        if (seat && !seat->GetAnimal()) {
            DropToSeat(seat);
            return;
        }
    }
}

// The click event is shared by all seats and reaches every subscribed animal, also one seated long
// ago; the state test lets only a waiting or floating one react.
void SeatingGameDrag::OnSeatClicked(Seat* seat) {
    DrivingGameAnimal* a = animal.Get();
    if (!seat || !a || seat->GetAnimal())
        return;
    if (a->GetState() == State::WaitingForSeat || a->GetState() == State::Floating)
        DropToSeat(seat);
}

void SeatingGameDrag::DropToSeat(Seat* seat) {
    DrivingGameAnimal* a = animal.Get();
    if (!a)
        return;
    // Dragging is shut off before the animal is sent to the seat, so that Update cannot pull it
    // back into the air.
    seatingGameActive = false;
    fingerId = -1;
    a->SitInBus(seat, false);
    if (auto* au = audio.Get())
        au->Cheer();
}

// Writes the seated passengers under keys numbered without gaps, because Load stops at the first
// missing one; animals that are skipped use up no number. With 3 stored earlier and 2 seated now,
// animal0 and animal1 are written and animal2 is cleared.
void SeatingGameDrag::Save() {
    int k = 0;
    for (const auto& ref : instances) {
        SeatingGameDrag* drag = ref.Get();
        DrivingGameAnimal* a = drag ? drag->animal.Get() : nullptr;
        if (!a)
            continue;
        Seat* seat = a->GetClaimedSeat();
        if (a->GetState() != State::InBus || !seat)
            continue;
        auto table = SaveTable::Create();
        table->SetInt("seat", seat->GetId());
        table->SetInt("type", a->typeId);
        table->SetInt("group", a->poolGroup);
        SaveGame::Save("animal" + std::to_string(k), table);
        ++k;
    }
    // What an earlier save wrote beyond the passengers seated now would come back.
    for (int j = k; SaveGame::Contains("animal" + std::to_string(j)); ++j)
        SaveGame::Clear("animal" + std::to_string(j));
}

// Rebuilds the passenger count from zero while seating the stored animals. A faulty entry is
// logged and passed over without ending the loop, so those after it are still restored and only
// the seated ones count.
void SeatingGameDrag::Load() {
    inBus = 0;
    for (int k = 0;; ++k) {
        SaveTablePtr table = SaveGame::Load("animal" + std::to_string(k));
        if (!table)
            break;
        auto seatId = table->GetInt("seat");
        auto type = table->GetInt("type");
        auto group = table->GetInt("group");
        // The test is for a missing value, not for zero: seat id 0 passes.
        if (!seatId || !type || !group) {
            Debug::LogError("SeatingGameDrag.Load: stored passenger " + std::to_string(k) + " is incomplete");
            continue;
        }
        Seat* seat = Seat::GetById(*seatId);
        DrivingGameAnimal* a = DrivingGameAnimalPool::GetAnimal(*type, *group);
        if (!seat || !a) {
            Debug::LogError("SeatingGameDrag.Load: stored passenger " + std::to_string(k) +
                            " has no free animal or seat");
            continue;
        }
        ++inBus;
        a->SitInBus(seat, true);
    }
}
