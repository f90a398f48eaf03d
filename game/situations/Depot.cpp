/*
 * Takes the bus through the hall in two stages. On the way in, the trigger starts the door, the
 * touch switches off the road collider, and the stop brings up the back button while the two hall
 * buttons can load a minigame. The way out begins in DriveOut, reached from the back button or,
 * after a minigame, from a patch change that finds the static driveOutOnLoad set. DriveOut hands
 * the view to the hall's camera, and OnAutoDriveComplete gives it back.
 */
#include "game/situations/Depot.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/controls/BusInsideCamera.h"
#include "game/controls/BusRearCamera.h"
#include "game/controls/NewGearShifter.h"
#include "game/flow/DrivingGameBackButton.h"
#include "game/flow/MinigameType.h"
#include "game/flow/TovikBusLoader.h"
#include "game/road/Patch.h"
#include "game/situations/BusStopCamera.h"
#include "game/situations/StopSituation.h"
#include "game/vehicles/Bus.h"
#include "toolkit/AnimationHelper.h"
#include "toolkit/SceneObjectHelper.h"
#include "toolkit/input/InputDetectorBehaviour.h"
#include "toolkit/input/InputDetectorTouch.h"

bool Depot::driveOutOnLoad = false;

void Depot::describe(engine::ClassBuilder<Depot>& b) {
    b.Handler("OnTouch", &Depot::OnTouch);
    b.Handler("OnDoorOpen", &Depot::OnDoorOpen);
    b.Handler("OnDoorClosed", &Depot::OnDoorClosed);
}

Patch* Depot::GetPatch() const { return patch.Get(); }

void Depot::Start() {
    Bus* b = Bus::GetInstance();
    busTransform = b ? b->GetTransform() : nullptr;
    if (StopSituation* s = situation.Get()) {
        s->onBusStopped.Add(this, &Depot::OnBusStopped);
        s->onBusTouch.Add(this, &Depot::OnBusTouch);
        // The buttons are touched through the hall's stop camera.
        BusStopCamera* stopCamera = s->cameras.empty() ? nullptr : s->cameras.front().Get();
        if (engine::Camera* cam = stopCamera ? stopCamera->GetCamera() : nullptr) {
            // Kept so that OnDestroy unregisters the same camera, even if the situation's camera
            // list has changed or gone by then.
            exclusiveCamera_ = cam;
            InputDetectorBehaviour::AddExclusiveCamera(cam);
        } else {
            engine::Debug::LogError("Depot on " + gameObject()->name() + ": its situation has no stop camera");
        }
    } else {
        engine::Debug::LogError("Depot on " + gameObject()->name() + ": no stop situation");
    }
    if (Patch* p = patch.Get())
        p->onActiveChange.Add(this, &Depot::OnPatchActivate);
    // Makes this object a listener of both buttons; their touches arrive in OnTouch.
    for (InputDetectorBehaviour* button : {washingButton.Get(), paintingButton.Get()})
        if (button)
            button->addExternalListener(gameObject());
    bus = b;
    // The drive-out camera and the listener on its object stay off until SetDriveOutView switches
    // them on together.
    if (engine::Camera* cam = driveOutCamera.Get()) {
        cam->SetEnabled(false);
        audioListener = cam->gameObject()->GetComponent<engine::AudioListener>();
    }
    // Hidden until the bus stands in the hall. If none is found yet, OnBusStopped looks again.
    backButton = SceneObjectHelper::FindObjectByType<DrivingGameBackButton>();
    if (DrivingGameBackButton* back = backButton.Get())
        back->Toggle(false);
    gear = NewGearShifter::GetInstance();
    if (engine::AudioListener* listener = audioListener.Get())
        listener->SetEnabled(false);
}

// RemoveAll takes off whatever handlers this object has on each event, so it works at any point of
// the sequence, including halfway through a drive out.
void Depot::OnDestroy() {
    if (StopSituation* s = situation.Get()) {
        s->onBusStopped.RemoveAll(this);
        s->onBusTouch.RemoveAll(this);
    }
    if (Patch* p = patch.Get())
        p->onActiveChange.RemoveAll(this);
    if (Bus* b = bus.Get())
        b->onAutoDriveComplete.RemoveAll(this);
    if (DrivingGameBackButton* back = backButton.Get())
        back->onClick.RemoveAll(this);
    if (engine::Camera* cam = exclusiveCamera_.Get())
        InputDetectorBehaviour::RemoveExclusiveCamera(cam);
}

void Depot::OnTriggerEnter(engine::Collider* other) {
    engine::Transform* busNode = busTransform.Get();
    if (!other || !busNode)
        return;
    // A collider that is part of a larger body counts as that body, so any collider attached to
    // the bus's rigidbody is recognised. One without a body is compared by its own transform.
    engine::Rigidbody* body = other->attachedRigidbody();
    engine::Transform* entering = body ? body->transform() : other->transform();
    if (entering != busNode)
        return;
    if (auto* door = gameObject()->GetComponent<engine::Animation>()) {
        // Rewinding makes the door start from the beginning of its clip at each entry.
        door->Rewind();
        door->Play();
    }
}

// A play speed of zero holds the door in the pose it has reached.
void Depot::OnDoorOpen() {
    if (auto* door = gameObject()->GetComponent<engine::Animation>())
        AnimationHelper::SetPlaySpeed(door, 0.0f);
}

void Depot::OnBusTouch(StopSituation*) {
    // The road collider stays off until OnAutoDriveComplete switches it on again.
    if (engine::Collider* road = roadColliderToDisable.Get())
        road->SetEnabled(false);
    inSequence = true;
}

void Depot::OnBusStopped(StopSituation*) {
    if (!backButton)
        backButton = SceneObjectHelper::FindObjectByType<DrivingGameBackButton>();
    if (DrivingGameBackButton* back = backButton.Get()) {
        back->Toggle(true);
        // Removing before adding keeps a single subscription when the bus stops here more than
        // once, so one click doesn't drive out twice.
        back->onClick.Remove(this, &Depot::OnBackClick);
        back->onClick.Add(this, &Depot::OnBackClick);
    }
}

void Depot::OnTouch(const engine::Value& value) {
    // Both buttons stop reporting before anything loads, so a second tap can't ask for another
    // minigame.
    for (InputDetectorBehaviour* button : {washingButton.Get(), paintingButton.Get()})
        if (button)
            button->removeExternalListener(gameObject());
    auto touch = value.AsRecord<InputDetectorTouch>();
    InputDetectorBehaviour* source = touch ? touch->source.Get() : nullptr;
    // The null check on source matters because an unassigned button is null too and would
    // otherwise match a touch without a source.
    if (source && source == washingButton.Get())
        TovikBusLoader::LoadMinigame(MinigameType::Washing4);
    else if (source && source == paintingButton.Get())
        TovikBusLoader::LoadMinigame(MinigameType::Gas5);  // this hall's second button refuels
    // Being static, the flag outlasts this object and is there for the Depot that exists after the
    // minigame.
    driveOutOnLoad = true;
}

void Depot::OnBackClick() {
    if (DrivingGameBackButton* back = backButton.Get()) {
        // Hiding the button and unsubscribing come first, so one stop gives one drive out.
        back->Toggle(false);
        back->onClick.Remove(this, &Depot::OnBackClick);
    }
    DriveOut();
}

void Depot::OnPatchActivate(Patch*, bool) {
    if (!driveOutOnLoad)
        return;
    // Cleared at once, so that later patch changes don't drive the bus out again.
    driveOutOnLoad = false;
    DriveOut();
}

void Depot::SetDriveOutView(bool on) {
    if (engine::Camera* cam = driveOutCamera.Get())
        cam->SetEnabled(on);
    if (engine::AudioListener* listener = audioListener.Get())
        listener->SetEnabled(on);
}

void Depot::DriveOut() {
    // Repeated here because after a minigame the bus is placed straight into the hall, without
    // OnBusTouch having run.
    if (engine::Collider* road = roadColliderToDisable.Get())
        road->SetEnabled(false);
    StopSituation* s = situation.Get();
    Bus* b = bus.Get();
    if (!s || !b) {
        engine::Debug::LogError("Depot on " + gameObject()->name() + ": no bus or situation to drive out");
        return;
    }
    const engine::Vector3 stopAt = s->GetStopPosition();
    const engine::Vector3 driveIn = s->GetDriveInPosition();
    // Both bus cameras go off so that the drive is seen through the hall's own camera.
    if (BusInsideCamera* inside = b->insideCamera.Get())
        inside->Toggle(false);
    if (BusRearCamera* rear = b->rearCamera.Get())
        rear->Toggle(false);
    SetDriveOutView(true);
    if (NewGearShifter* lever = gear.Get())
        lever->ToggleVisible(false);
    b->onAutoDriveComplete.Remove(this, &Depot::OnAutoDriveComplete);
    // Subscribed before AutoDriveTo, so the handler is in place however soon the drive ends.
    b->onAutoDriveComplete.Add(this, &Depot::OnAutoDriveComplete);
    // The bus leaves along the line from the stop point to the drive-in point. With the stop at z
    // = 20 and the drive-in at z = 5, out is -15 along z and forward is -1 along z.
    const engine::Vector3 out = driveIn - stopAt;
    // A zero vector has no direction to normalise, so when the two points coincide the bus keeps
    // its present heading.
    const engine::Vector3 forward =
        engine::Vec3::Magnitude(out) > 0.0f ? engine::Vec3::Normalized(out) : b->GetTransform()->forward();
    b->SetPosition(stopAt, forward);
    b->AutoDriveTo(driveIn);
}

// Undoes DriveOut: the road collider, the gear lever and the bus's rear camera come back, while
// the inside camera stays off. The collider and the view are restored even if the bus is gone.
void Depot::OnAutoDriveComplete() {
    Bus* b = bus.Get();
    if (b)
        b->onAutoDriveComplete.Remove(this, &Depot::OnAutoDriveComplete);
    if (engine::Collider* road = roadColliderToDisable.Get())
        road->SetEnabled(true);
    SetDriveOutView(false);
    if (b) {
        if (BusInsideCamera* inside = b->insideCamera.Get())
            inside->Toggle(false);
        if (BusRearCamera* rear = b->rearCamera.Get())
            rear->Toggle(true);
    }
    if (NewGearShifter* lever = gear.Get())
        lever->ToggleVisible(true);
}
