/*
 * Keeps a table of seats by id and turns short touches into seat clicks while the seating game
 * runs. A seat enters the table in Awake, follows the game's start and end events from Start on,
 * and listens to its tap area between those two events. A release soon enough after the touch is
 * tested against the area's collider and, on a hit, announced to listeners.
 */
#include "minigames/seating/Seat.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "minigames/seating/Minigame1Seating.h"
#include "minigames/seating/SeatingCamera.h"
#include "toolkit/input/InputDetectorBehaviour.h"
#include "toolkit/input/InputDetectorTouch.h"

void Seat::describe(engine::ClassBuilder<Seat>& b) {
    b.Handler("OnTouchAnywhere", &Seat::OnTouchAnywhere);
    b.Handler("OnTouchReleaseAnywhere", &Seat::OnTouchReleaseAnywhere);
}

void Seat::ResetClassState() {
    instances.clear();
    onAnySeatClick.Clear();
}

void Seat::Awake() {
    // An entry whose seat no longer exists does not block the id; the new seat replaces it below.
    auto it = instances.find(id);
    if (it != instances.end() && it->second) {
        // Two seats with one id would restore passengers into the wrong seat.
        engine::Debug::LogError("Seat: id " + std::to_string(id) + " of " + ToString() +
                                " is already used by " + it->second->ToString());
        return;
    }
    instances[id] = this;
    registered_ = true;
}

void Seat::Start() {
    if (Minigame1Seating* game = Minigame1Seating::GetInstance()) {
        game->onSeatingGameStarted.Add(this, &Seat::OnSeatingGameStarted);
        game->onSeatingGameEnded.Add(this, &Seat::OnSeatingGameEnded);
    }
}

void Seat::OnDestroy() {
    if (Minigame1Seating* game = Minigame1Seating::GetInstance()) {
        game->onSeatingGameStarted.Remove(this, &Seat::OnSeatingGameStarted);
        game->onSeatingGameEnded.Remove(this, &Seat::OnSeatingGameEnded);
    }
    // A seat turned away in Awake as a duplicate must not remove the entry of the seat that holds
    // the id.
    if (registered_) {
        auto it = instances.find(id);
        if (it != instances.end() && (it->second == this || !it->second))
            instances.erase(it);
    }
    onAnySeatClick.Clear();
}

Seat* Seat::GetById(int id) {
    auto it = instances.find(id);
    if (it == instances.end() || !it->second) {
        engine::Debug::LogError("Seat.GetById: no seat with id " + std::to_string(id));
        return nullptr;
    }
    return it->second.Get();
}

void Seat::OnSeatingGameStarted() {
    if (auto* area = clickArea.Get())
        area->addExternalListener(gameObject());
}

void Seat::OnSeatingGameEnded() {
    if (auto* area = clickArea.Get())
        area->removeExternalListener(gameObject());
}

void Seat::OnTouchAnywhere(const engine::Value&) {
    touchStartTime = engine::Time::time();
}

// With touchTime 0.5, a touch at 10.0 s released at 10.4 s is a tap, and one released at 10.6 s is
// not. The place is checked at the release, not at the touch.
void Seat::OnTouchReleaseAnywhere(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    if (!touch)
        return;
    if (engine::Time::time() - touchStartTime <= touchTime)
        TapAt(touch->position);
}

bool Seat::TapAt(const engine::Vector2& screenPosition) {
    SeatingCamera* seatingCamera = SeatingCamera::GetInstance();
    engine::Camera* cam = seatingCamera ? seatingCamera->GetCamera() : nullptr;
    InputDetectorBehaviour* area = clickArea.Get();
    engine::Collider* collider = area ? area->GetComponent<engine::Collider>() : nullptr;
    if (!cam || !collider)
        return false;
    const engine::Ray ray = cam->ScreenPointToRay(engine::Vector3(screenPosition.x, screenPosition.y, 0.0f));
    engine::RaycastHit hit;
    // The ray is tested against this one collider, so objects in front of the seat do not block
    // the tap.
    if (!collider->Raycast(ray, hit, engine::kInfiniteRayLength))
        return false;
    // A handler of the first event may destroy this seat, so the second is raised only if it still
    // exists.
    engine::Ref<Seat> self(this);
    onSeatClick.Raise(this);
    if (self)
        onAnySeatClick.Raise(this);
    return true;
}
