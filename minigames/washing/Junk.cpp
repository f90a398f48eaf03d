/*
 * Moves a piece of junk through a small state machine driven by touch, physics and tween
 * callbacks. A touch marks it picked, the next Update makes it selected, and from there it is
 * either dropped back to lying or tossed. A tossed piece becomes bouncing at its first collision
 * and goes through spawning back to its home place once it rests. Entering the bin's trigger sets
 * inTrash, which closes the touch and respawn paths for good.
 */
#include "minigames/washing/Junk.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "minigames/washing/ObjectThrower.h"
#include "toolkit/TweenParams.h"
#include "toolkit/drag/PhysDrag.h"
#include "toolkit/input/InputDetectorBehaviour.h"
#include "toolkit/input/InputDetectorTouch.h"

namespace Vec3 = engine::Vec3;
using engine::Rigidbody;
using engine::Vector3;

void Junk::describe(engine::ClassBuilder<Junk>& b) {
    b.Handler("OnTouch", &Junk::OnTouch)
        .Handler("OnTouchReleaseAnywhere", &Junk::OnTouchReleaseAnywhere)
        .Handler("OnMaxSpeedReached", &Junk::OnMaxSpeedReached)
        .Handler("Respawn", &Junk::Respawn)
        .Handler("OnJunkInTrash", &Junk::OnJunkInTrash);
}

void Junk::Awake() {
    dragScript = GetComponent<PhysDrag>();
    touchScript = GetComponent<InputDetectorBehaviour>();
    thrower = GetComponent<ObjectThrower>();
    if (!dragScript || !touchScript || !thrower)
        engine::Debug::LogError("Junk: " + gameObject()->ToString() +
                                " needs a PhysDrag, an InputDetectorBehaviour and an ObjectThrower");
    // These must be read before any collision, since OnCollisionEnter overwrites the body's drag
    // and RestoreDrag relies on the stored values.
    if (auto* body = GetComponent<Rigidbody>()) {
        defautDragValue = body->drag();
        defautAngularDragValue = body->angularDrag();
    }
    sound = GetComponentInChildren<engine::AudioSource>(true);
}

void Junk::Start() {
    if (PhysDrag* d = dragScript.Get()) {
        d->SetMaxDragSpeed(THRESHOLD_DRAG_SPEED);
        d->AddEventListener(gameObject());
    }
    // Respawn returns the piece to the place and scale recorded here, so it has to stand on its
    // placeholder by now.
    initialScale = transform()->localScale();
    initialPosition = transform()->position();
    lastPos = initialPosition;
}

void Junk::SetTarget(engine::Transform* target) {
    trashbin = target;
}

void Junk::RestoreDrag() {
    if (auto* body = GetComponent<Rigidbody>()) {
        body->SetDrag(defautDragValue);
        body->SetAngularDrag(defautAngularDragValue);
    }
}

// A piece can be caught while lying or still bouncing, but not in flight, while shrinking or once
// in the bin. The finger id is kept so that OnTouchReleaseAnywhere can ignore other fingers.
void Junk::OnTouch(const engine::Value& touch) {
    auto t = touch.AsRecord<InputDetectorTouch>();
    if (!t || inTrash || (state != JunkState::lying && state != JunkState::bouncing))
        return;
    state = JunkState::picked;
    fingerid = t->fingerId;
}

void Junk::Update() {
    // This state lasts for one Update: the piece leaves with normal drag, jumps to the drag target
    // along the line from the camera, and becomes selected.
    if (state == JunkState::picked) {
        RestoreDrag();
        if (engine::Camera* camera = engine::Camera::main()) {
            const Vector3 dir = Vec3::Normalized(transform()->position() - camera->transform()->position());
            if (PhysDrag* d = dragScript.Get())
                transform()->SetPosition(d->GetTarget(dir));
        }
        if (sound)
            sound->Play();
        // Taken after the jump, so OnMaxSpeedReached can tell a real drag from a piece that has
        // not moved since it was picked.
        startingPosition = transform()->position();
        state = JunkState::selected;
    } else if (state == JunkState::bouncing) {
        const Vector3 p = transform()->position();
        // Any movement refills the countdown, so only unbroken rest leads to a respawn. With
        // frames of 0.25 seconds, two still frames take it from 0.5 to 0.
        if (!engine::Mathf::Approximately(Vec3::Distance(p, lastPos), 0.0f)) {
            respawnCountdown = RESPAWN_DELAY;
        } else {
            respawnCountdown -= engine::Time::deltaTime();
            if (respawnCountdown <= 0) {
                state = JunkState::spawning;
                Despawn();
            }
        }
    }
    lastPos = transform()->position();
}

void Junk::OnMaxSpeedReached() {
    if (transform()->position() == startingPosition) {
        state = JunkState::selected;
    } else if (state == JunkState::selected) {
        // The drag is switched off before the toss so that it does not hold on to the flying
        // piece; OnCollisionEnter or the no-direction branch of Toss switches it on again.
        if (PhysDrag* d = dragScript.Get())
            d->Deactivate();
        Toss();
    }
}

// Pointer movement on screen becomes a direction on the floor, with vertical movement mapped to z.
// The player chooses the direction, while the bin's distance sets the length of the throw.
void Junk::Toss() {
    state = JunkState::toss;
    lastPos = transform()->position();
    const float dx = engine::Input::GetAxis("Mouse X");
    const float dz = engine::Input::GetAxis("Mouse Y");
    const Vector3 flick(dx, 0, dz);
    // A flick without pointer movement has no direction: the junk drops where it is.
    if (!(Vec3::Magnitude(flick) > 1e-6f)) {
        DropStraight();
        if (PhysDrag* d = dragScript.Get())
            d->Activate();
        return;
    }
    // A flick of (3, 0, 4) has length 5 and gives the direction (0.6, 0, 0.8); with the bin 10
    // units away, the target lies 6 along x and 8 along z from the piece.
    const Vector3 direction = Vec3::Normalized(flick);
    const float distance = trashbin ? Vec3::Distance(transform()->position(), trashbin->position()) : 0.0f;
    const Vector3 target = transform()->position() + direction * distance;
    if (auto* body = GetComponent<Rigidbody>()) {
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
    }
    if (ObjectThrower* t = thrower.Get())
        t->ThrowAt(target);
}

void Junk::DropStraight() {
    state = JunkState::lying;
    fingerid = -1;
    if (auto* body = GetComponent<Rigidbody>()) {
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
        // Adding the opposite of the current velocity brings it to zero, for example (2, 0, -1)
        // plus (-2, 0, 1), so the piece falls by gravity alone.
        body->AddForce(-body->velocity(), engine::ForceMode::VelocityChange);
    }
}

void Junk::OnTouchReleaseAnywhere(const engine::Value& touch) {
    auto t = touch.AsRecord<InputDetectorTouch>();
    if (!t || t->fingerId != fingerid || state != JunkState::selected)
        return;
    DropStraight();
}

void Junk::OnCollisionEnter(const engine::Collision&) {
    // Bumping into something while held ends the hold. Since the state is then lying, the finger's
    // later release is ignored.
    if (state == JunkState::selected) {
        if (PhysDrag* d = dragScript.Get()) {
            d->Deactivate();
            state = JunkState::lying;
            d->Activate();
        } else {
            state = JunkState::lying;
        }
    } else if (state == JunkState::toss) {
        state = JunkState::bouncing;
        if (PhysDrag* d = dragScript.Get())
            d->Activate();
    }
    // Any collision raises the drag, which makes the piece settle sooner; RestoreDrag undoes this
    // at the next pick or respawn.
    if (auto* body = GetComponent<Rigidbody>()) {
        body->SetDrag(DRAG_CHANGE);
        body->SetAngularDrag(ANGULAR_DRAG_CHANGE);
    }
}

// A trigger not named kRespawnZone is taken as the bin. The inTrash test at the top makes the trip
// into the bin start once.
void Junk::OnTriggerEnter(engine::Collider* other) {
    if (!other || inTrash)
        return;
    if (other->gameObject()->name() == kRespawnZone) {
        if (state != JunkState::spawning) {
            state = JunkState::spawning;
            Despawn();
        }
        return;
    }
    inTrash = true;
    if (PhysDrag* d = dragScript.Get())
        d->Deactivate();
    if (auto* c = GetComponent<engine::Collider>())
        c->SetEnabled(false);
    // The tween carries it into the bin: physics lets go.
    if (auto* body = GetComponent<Rigidbody>()) {
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
    }
    // A shrinking tween from Despawn may still be running and would compete with the two tweens
    // started below.
    engine::Tween::Stop(gameObject());
    TweenParams move;
    move.position = other->transform()->position();
    move.time = 0.5f;
    move.onComplete = "OnJunkInTrash";
    move.onCompleteTarget = gameObject();
    engine::Tween::MoveTo(gameObject(), move.ToHash());
    TweenParams turn;
    turn.rotation = Vector3(360, 180, 180);
    turn.time = 0.5f;
    engine::Tween::RotateTo(gameObject(), turn.ToHash());
}

void Junk::OnJunkInTrash() {
    DispatchMessage("OnJunkInTrash", engine::Value(this));
}

// Callers set the spawning state first. Touch stays disabled while the piece shrinks, so it cannot
// be picked up before Respawn enables it again.
void Junk::Despawn() {
    if (auto* body = GetComponent<Rigidbody>())
        body->Sleep();
    if (touchScript)
        touchScript->SetEnabled(false);
    TweenParams p;
    p.scale = Vector3(0);
    p.time = 0.5f;
    p.onComplete = "Respawn";
    p.onCompleteTarget = gameObject();
    engine::Tween::ScaleTo(gameObject(), p.ToHash());
}

// Touch, physics, scale and countdown are all put back here, because Despawn and the throw changed
// them. Clearing both velocities keeps the old motion from carrying the piece away from its home
// place.
void Junk::Respawn() {
    if (inTrash)
        return;
    state = JunkState::lying;
    fingerid = -1;
    if (touchScript)
        touchScript->SetEnabled(true);
    if (auto* body = GetComponent<Rigidbody>()) {
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
        body->SetVelocity(Vector3(0));
        body->SetAngularVelocity(Vector3(0));
        body->WakeUp();
    }
    RestoreDrag();
    if (ObjectThrower* t = thrower.Get())
        t->threw = false;
    transform()->SetPosition(initialPosition);
    transform()->SetLocalScale(initialScale);
    respawnCountdown = RESPAWN_DELAY;
}

void Junk::DestroyTrash() {
    engine::Destroy(gameObject());
}
