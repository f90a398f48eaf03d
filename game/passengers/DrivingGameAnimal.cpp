/*
 * Takes a passenger through its states: waiting at a stop, walking in, floating, sitting, walking
 * out and going back to the pool. A move first gives up what the animal held, then claims the new
 * place if there is one, and starts a tween or a timer whose callback, found by name, enters the
 * next state. A claim is kept on both sides, in the place and in the animal, so the two must
 * change together. State changes raise onAnimalStateChanged, except the return to the pool, which
 * sets None silently.
 */
#include "game/passengers/DrivingGameAnimal.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/passengers/DrivingGameAnimalGraphic.h"
#include "game/passengers/DrivingGameAnimalPool.h"
#include "game/situations/BusStop.h"
#include "game/situations/BusStopAnimalSpot.h"
#include "game/vehicles/Bus.h"
#include "minigames/seating/Seat.h"
#include "minigames/seating/SeatingGameDrag.h"
#include "minigames/seating/SeatingGameWaitingSpot.h"
#include "toolkit/TweenParams.h"

using engine::Debug;
using engine::Transform;
using engine::Vector3;

// The names follow the numeric order of State, so a new state needs its name at the matching
// position and a higher bound than 12. A value outside the table gives "?".
const char* ToString(DrivingGameAnimal::State state) {
    static const char* const names[] = {"None",           "Floating",        "FallingToSeat",
                                        "InBus",          "FallingToWait",   "WaitingForBus",
                                        "WaitingForSeat", "WaitingForZebra", "WalkingOnZebra",
                                        "WalkingIntoBus", "WalkingOutOfBus", "WavingToBus"};
    const auto i = static_cast<int>(state);
    return i >= 0 && i < 12 ? names[i] : "?";
}

// Tweens and Invoke reach their callbacks through these names, so the strings used further down
// must match them.
void DrivingGameAnimal::describe(engine::ClassBuilder<DrivingGameAnimal>& b) {
    b.Handler("OnWalkUpdate", &DrivingGameAnimal::OnWalkUpdate);
    b.Handler("OnWalkComplete", &DrivingGameAnimal::OnWalkComplete);
    b.Handler("OnFallComplete", &DrivingGameAnimal::OnFallComplete);
    b.Handler("OnTweenUpdate", &DrivingGameAnimal::OnTweenUpdate);
    b.Handler("SetSitState", &DrivingGameAnimal::SetSitState);
    b.Handler("OnWalkedIntoBus", &DrivingGameAnimal::OnWalkedIntoBus);
    b.Handler("OnWalkedOutOfBus", &DrivingGameAnimal::OnWalkedOutOfBus);
}

void DrivingGameAnimal::Awake() {
    instances.emplace_back(this);
    // An animal not in use is parked far below the world instead of being switched off, and
    // MakeAvailable returns it to this point.
    invisiblePosition = Vector3(0.0f, -5000.0f, 0.0f);
    ownTransform = transform();
    transform()->SetPosition(invisiblePosition);
    seatingGameDrag = GetComponent<SeatingGameDrag>();
    if (Transform* t = transform()->Find("footstep_sound"))
        step = t->gameObject()->GetComponent<engine::AudioSource>();
    if (Transform* t = transform()->Find("sit_sound"))
        sitSound = t->gameObject()->GetComponent<engine::AudioSource>();
    if (auto* graphic = GetComponent<DrivingGameAnimalGraphic>())
        animation = graphic->animation;
}

void DrivingGameAnimal::Start() {
    zebraLayerId = engine::LayerMask::NameToLayer("zebra");
    bus = Bus::GetInstance();
}

// Turns a waving animal towards the bus by a limited angle per frame. Angles are in radians, as
// acos gives them. With a maxRotationSpeed of 2 and a frame of 0.02 s the step is 0.04; for an
// angle of 1 that makes t 0.04, so the animal covers 4 percent of the remaining turn.
void DrivingGameAnimal::Update() {
    if (state != State::WavingToBus)
        return;
    Bus* b = bus.Get();
    Transform* busT = b ? b->GetTransform() : nullptr;
    if (!busT)
        return;
    const Vector3 d = busT->position() - transform()->position();
    const float len = glm::length(d);
    // With the bus practically at the same point there is no direction to turn to, and the
    // division below would have a divisor near zero.
    if (len < 1e-5f)
        return;
    const Vector3 target = d / len;
    const Vector3 f = transform()->forward();
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives no
    // number; hence the clamp.
    const float angle = std::acos(std::clamp(glm::dot(f, target), -1.0f, 1.0f));
    const float maxStep = maxRotationSpeed * engine::Time::deltaTime();
    // Finishes the turn exactly instead of overshooting, and keeps nearly aligned vectors away
    // from the division by sin(angle) below.
    if (angle <= maxStep || angle < 1e-5f) {
        transform()->SetForward(target);
        return;
    }
    const float t = maxStep / angle;
    // Spherical step between two unit vectors.
    const Vector3 next = (std::sin((1 - t) * angle) * f + std::sin(t * angle) * target) / std::sin(angle);
    transform()->SetForward(glm::normalize(next));
}

void DrivingGameAnimal::OnDestroy() {
    const engine::ObjectId id = engine::Ref<DrivingGameAnimal>(this).id();
    // Compares ids and drops entries whose object is already gone in the same pass.
    std::erase_if(instances, [id](const engine::Ref<DrivingGameAnimal>& a) { return !a || a.id() == id; });
    DrivingGameAnimalPool::MakeUnAvailable(this);
}

// The body is the object that carries the Animation. It may be the animal's own transform, so
// callers compare the two before they move the body separately.
Transform* DrivingGameAnimal::Body() const {
    engine::Animation* anim = animation.Get();
    return anim ? anim->transform() : nullptr;
}

void DrivingGameAnimal::SetState(State s) {
    // Set before the event, so listeners that read the state see the new one.
    state = s;
    onAnimalStateChanged.Raise(this);
}

void DrivingGameAnimal::SetUniformScale(float s) {
    transform()->SetLocalScale(Vector3(s));
}

void DrivingGameAnimal::DispatchStateChange() {
    onAnimalStateChanged.Raise(this);
}

Seat* DrivingGameAnimal::GetClaimedSeat() const {
    return claimedSeat.Get();
}
BusStopAnimalSpot* DrivingGameAnimal::GetClaimedBusStopSpot() const {
    return claimedSpot.Get();
}
SeatingGameWaitingSpot* DrivingGameAnimal::GetClaimedBusWaitingSpot() const {
    return claimedBusWaitingSpot.Get();
}
SeatingGameDrag* DrivingGameAnimal::GetSeatingGameDrag() const {
    return seatingGameDrag.Get();
}

// Leaves the animal without a place and at normal scale. Each claim is optional, so it can run
// when nothing is held. The tween is stopped first, because a move towards the old place must not
// go on pulling the animal.
void DrivingGameAnimal::CutClaims() {
    engine::Tween::Stop(gameObject());
    // Each place is cleared only while it still holds this animal: another animal may
    // have taken it over since.
    if (Seat* seat = claimedSeat.Get())
        if (seat->GetAnimal() == this)
            seat->Release();
    claimedSeat = nullptr;
    if (BusStopAnimalSpot* spot = claimedSpot.Get()) {
        // Done even when another animal holds the spot by now, since the subscription belongs to
        // this animal and not to the spot.
        if (BusStop* stop = spot->GetBusStop())
            stop->onBusDrivingIn.Remove(this, &DrivingGameAnimal::OnBusDrivingIntoBusStop);
        if (spot->GetAnimal() == this)
            spot->Release();
    }
    claimedSpot = nullptr;
    // Only the id is looked at here: the crossing's classes are not needed to hold one.
    if (waitingAtZebraSpot.id()) {
        // Called before the reference is cleared, so the releaser can still read from the animal
        // which crossing spot it holds.
        if (zebraSpotReleaser)
            zebraSpotReleaser(*this);
        waitingAtZebraSpot = nullptr;
    }
    if (SeatingGameWaitingSpot* spot = claimedBusWaitingSpot.Get())
        if (spot->GetAnimal() == this)
            spot->Release();
    claimedBusWaitingSpot = nullptr;
    // Any other size has to be set after this call, as WaitForBusAt does with outsideScale.
    SetUniformScale(normalScale);
}

void DrivingGameAnimal::ReleaseOccupation() {
    Debug::LogWarning("ReleaseOccupation() " + gameObject()->name());
    CutClaims();
}

void DrivingGameAnimal::WaitForBusAt(BusStopAnimalSpot* spot, bool immediate) {
    // Checked before anything is given up, so a bad spot leaves the animal where it is with its
    // present claims. WalkIntoBusAndWait and SitInBus follow the same rule.
    if (!spot || !spot->GetTransform()) {
        Debug::LogError("DrivingGameAnimal.WaitForBusAt: no waiting place for " + gameObject()->name());
        return;
    }
    DrivingGameAnimalPool::MakeUnAvailable(this);
    transform()->SetParent(nullptr, true);
    Transform* spotT = spot->GetTransform();
    transform()->SetForward(spotT->forward());
    ReleaseOccupation();
    // Must follow the release: if the animal already held this very spot, releasing afterwards
    // would empty it again.
    spot->Claim(this);
    SetUniformScale(outsideScale);
    claimedSpot = spot;
    if (BusStop* stop = spot->GetBusStop())
        stop->onBusDrivingIn.Add(this, &DrivingGameAnimal::OnBusDrivingIntoBusStop);
    if (immediate) {
        transform()->SetPosition(spotT->position());
        state = State::WaitingForBus;
    } else {
        // Puts the animal straight above or below the spot, so only the height is tweened. From
        // height 5 over a spot at height 0 it drops 5 units in one second, ending in a bounce.
        const Vector3 p = spotT->position();
        transform()->SetPosition(Vector3(p.x, transform()->position().y, p.z));
        TweenParams t;
        t.position = p;
        t.time = 1.0f;
        t.easeType = engine::EaseType::easeOutBounce;
        t.onComplete = "OnFallComplete";
        t.onCompleteTarget = gameObject();
        // The state to enter travels with the tween as an int, and OnFallComplete casts it back.
        t.onCompleteParams = engine::Value(static_cast<int>(State::WaitingForBus));
        engine::Tween::MoveTo(gameObject(), t.ToHash());
        state = State::FallingToWait;
    }
    onAnimalStateChanged.Raise(this);
}

// Replaces the outside scale set while waiting. The subscription made in WaitForBusAt lasts until
// CutClaims removes it.
void DrivingGameAnimal::OnBusDrivingIntoBusStop(BusStop*) {
    SetUniformScale(situationScale);
}

void DrivingGameAnimal::OnBusDriveIntoZebra(ZebraCrossing*) {
    SetUniformScale(situationScale);
}

void DrivingGameAnimal::OnFallComplete(const engine::Value& s) {
    SetState(static_cast<State>(s.AsInt(static_cast<int>(State::WaitingForBus))));
}

void DrivingGameAnimal::OnWalkUpdate(const engine::Value& value) {
    const Vector3 position = value.AsVector3();
    const Vector3 from = transform()->position() + Vector3(0, 1, 0);
    engine::RaycastHit hit;
    float h = startHeight;
    Vector3 up = engine::Vec3::up;
    // The id is used as a shift count, and shifting a 32-bit int by a negative count or by 32 and
    // more is undefined. With such an id no ray is cast.
    const bool layerOk = zebraLayerId >= 0 && zebraLayerId < 32;
    if (layerOk && engine::Physics::Raycast(from, Vector3(0, -1, 0), hit, engine::kInfiniteRayLength,
                                            1 << zebraLayerId)) {
        h = hit.point.y;
        up = hit.normal;
    }
    const Vector3 p(position.x, h + 0.0001f, position.z);
    transform()->SetPosition(p);
    // Keeps the present heading and changes only the up direction, so the animal leans with the
    // ground.
    transform()->LookAt(p + transform()->forward(), up);
}

void DrivingGameAnimal::OnWalkComplete() {
    SetState(State::WavingToBus);
}

void DrivingGameAnimal::WalkIntoBusAndWait(const Vector3& start, SeatingGameWaitingSpot* spot) {
    if (!spot || !spot->GetTransform()) {
        Debug::LogError("DrivingGameAnimal.WalkIntoBusAndWait: no waiting spot for " + gameObject()->name());
        return;
    }
    ReleaseOccupation();
    spot->Claim(this);
    claimedBusWaitingSpot = spot;
    const Vector3 p = spot->GetTransform()->position();
    transform()->SetPosition(start);
    const Vector3 d = p - start;
    const float distance = glm::length(d);
    // A walk of no length has no direction, so the animal keeps the way it faces.
    if (distance > 1e-5f)
        transform()->SetForward(d / distance);
    // Cubic easing peaks at three times the average speed, so this duration makes the peak equal
    // maxWalkingSpeed. Two units at a maximum of 1.5 take 4 s: 0.5 on average and 1.5 at the
    // midpoint.
    const float duration = distance * 3.0f / maxWalkingSpeed;
    TweenParams t;
    t.position = p;
    t.easeType = engine::EaseType::easeInOutCubic;
    t.delay = 1.0f;
    t.time = duration;
    t.onComplete = "OnWalkedIntoBus";
    t.onCompleteTarget = gameObject();
    engine::Tween::MoveTo(gameObject(), t.ToHash());
    if (step)
        PlayStepFoot(duration);
    SetState(State::WalkingIntoBus);
}

void DrivingGameAnimal::OnWalkedIntoBus() {
    SetState(State::WaitingForSeat);
}

void DrivingGameAnimal::WalkOutOfBusAndDisappear(const Vector3& start, const Vector3& end) {
    ReleaseOccupation();
    transform()->SetPosition(start);
    const Vector3 d = end - start;
    const float distance = glm::length(d);
    if (distance > 1e-5f)
        transform()->SetForward(d / distance);
    // Without a parent the animal is no longer carried along when the bus moves.
    transform()->SetParent(nullptr, true);
    // The factor of three holds for this easing as well, but here the peak lies at the very start,
    // so the animal leaves at full speed and slows down.
    const float duration = distance * 3.0f / maxWalkingSpeed;
    TweenParams t;
    t.position = end;
    t.easeType = engine::EaseType::easeOutCubic;
    t.time = duration;
    t.onComplete = "OnWalkedOutOfBus";
    t.onCompleteTarget = gameObject();
    engine::Tween::MoveTo(gameObject(), t.ToHash());
    if (step)
        PlayStepFoot(duration);
    SetState(State::WalkingOutOfBus);
}

void DrivingGameAnimal::OnWalkedOutOfBus() {
    Debug::LogWarning("Walked out of bus " + std::to_string(engine::Time::time()));
    // The walk ends in the pool, so the animal vanishes from the end point and can be used again.
    MakeAvailable();
}

void DrivingGameAnimal::PlayStepFoot(float time) {
    if (time > 0.0f)
        StartCoroutine(PlaySound(time));
}

// Plays one clip, waits, then asks PlayStepFoot for another round with less time. With 3 s and a
// clip of 0.5 s, l is 1, so the rounds get 3, 2 and 1 and the sound plays three times. Since l is
// at least 0.5, the time always runs down and the chain ends.
engine::Routine DrivingGameAnimal::PlaySound(float time) {
    engine::AudioSource* s = step.Get();
    if (!s)
        co_return;
    s->Play();
    const float clipLength = s->clip() ? s->clip()->length() : 0.0f;
    const float l = clipLength + 0.5f;
    co_await engine::Seconds{l + 0.5f};
    PlayStepFoot(time - l);
}

void DrivingGameAnimal::FloatAt(const Vector3& position) {
    // Only the first call releases and starts the lift. FloatAt can be called again for each new
    // position, and releasing every time would stop the lift tween, because CutClaims stops the
    // object's tweens.
    if (state != State::Floating) {
        ReleaseOccupation();
        floatingHeight = 0.0f;
        TweenToHeight(0.5f, 0.5f);
    }
    transform()->SetPosition(position);
    // The lift goes to the body, so the root stays exactly at the given position. When both are
    // one object the lift is left out, as it would overwrite that position.
    if (Transform* body = Body(); body && body != transform())
        body->SetLocalPosition(Vector3(0, floatingHeight, 0));
    // Raised on every call, also while already floating: the graphic re-applies the pose.
    SetState(State::Floating);
}

// Starts from 0, which matches the reset in FloatAt. The value is only stored by OnTweenUpdate and
// becomes visible at the next FloatAt call.
void DrivingGameAnimal::TweenToHeight(float height, float time) {
    TweenParams t;
    t.from = engine::Value(0.0f);
    t.to = engine::Value(height);
    t.time = time;
    t.easeType = engine::EaseType::easeInOutCubic;
    t.onUpdate = "OnTweenUpdate";
    t.onUpdateTarget = gameObject();
    engine::Tween::ValueTo(gameObject(), t.ToHash());
}

void DrivingGameAnimal::OnTweenUpdate(const engine::Value& height) {
    floatingHeight = height.AsFloat();
}

void DrivingGameAnimal::SitInBus(Seat* seat, bool immediate) {
    if (!seat || !seat->GetSeatingPoint()) {
        Debug::LogError("DrivingGameAnimal.SitInBus: no seat or seating point for " + gameObject()->name());
        return;
    }
    DrivingGameAnimalPool::MakeUnAvailable(this);
    ReleaseOccupation();
    // Claimed after the release, so an animal put back on the seat it already held does not empty
    // it.
    seat->Claim(this);
    claimedSeat = seat;
    Transform* point = seat->GetSeatingPoint();
    transform()->SetParent(point, true);
    transform()->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    if (!animation)
        Debug::LogWarning("animation is null");
    Transform* body = Body();
    if (animation && !body)
        Debug::LogWarning("animation.transform is null");
    // Read before the root snaps to the seat, so the fall can begin at the height where the body
    // was. With the body at 2.5 and the seating point at 1, the root goes to 1, the body is put
    // back at 2.5 and then tweened to local zero.
    const float y0 = body ? body->position().y : transform()->position().y;
    transform()->SetLocalPosition(Vector3(0));
    // Moving a body that is the root itself would pull the animal off the seating point just set,
    // so such an animal gets no fall.
    const bool separateBody = body && body != transform();
    if (immediate) {
        if (separateBody)
            body->SetLocalPosition(Vector3(0));
        state = State::InBus;
    } else {
        if (separateBody) {
            const Vector3 sp = point->position();
            body->SetPosition(Vector3(sp.x, y0, sp.z));
            TweenParams t;
            t.position = Vector3(0);
            t.isLocal = true;
            t.time = 0.0013f;
            t.easeType = engine::EaseType::easeInCubic;
            engine::Tween::MoveTo(body->gameObject(), t.ToHash());
        }
        if (auto* s = sitSound.Get())
            s->Play();
        state = State::FallingToSeat;
        // A timer and not the tween ends the fall, so InBus is reached even when there was no
        // separate body to move.
        Invoke("SetSitState", 0.5f);
    }
    // Raised once for both branches, when parent, position and state already agree.
    onAnimalStateChanged.Raise(this);
}

void DrivingGameAnimal::SetSitState() {
    SetState(State::InBus);
}

void DrivingGameAnimal::MakeAvailable() {
    // Back in the pool the animal holds nothing and hears nothing: a place that kept it
    // would clear a later claimant, and a stale subscription would move a free animal.
    CutClaims();
    // CutClaims stops tweens but not this timer; left pending, it would put an animal in the pool
    // into InBus.
    CancelInvoke("SetSitState");
    transform()->SetParent(nullptr, true);
    transform()->SetPosition(invisiblePosition);
    state = State::None;
    // Comes last, so whoever draws the animal finds it without a parent, parked and in state None.
    DrivingGameAnimalPool::MakeAvailable(this);
}
