/*
 * Plays the pump's clips and times its steps by them: Play returns how long a clip lasts, and
 * Invoke calls the next handler after that time. ConnectPipe brings the pump in; then a touch runs
 * PushHandle, PlayPush and OnHandlePushed, which inflates the tyre and turns the handle on again
 * unless the tyre is full. The handle is switched through the collider on the pump's own object.
 */
#include "minigames/tyre/Pump.h"

#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "minigames/tyre/FlatTire.h"
#include "minigames/tyre/Minigame2Game.h"
#include "toolkit/TweenParams.h"

void Pump::describe(engine::ClassBuilder<Pump>& b) {
    b.Handler("OnTouch", &Pump::OnTouch)
        .Handler("OnPipeConnected", &Pump::OnPipeConnected)
        .Handler("OnPipeDisconnected", &Pump::OnPipeDisconnected)
        .Handler("OnHandlePushed", &Pump::OnHandlePushed)
        .Handler("PlayPush", &Pump::PlayPush)
        .Handler("OnMoved", &Pump::OnMoved);
}

void Pump::Start() {
    if (auto* game = GetComponentInParent<Minigame2Game>())
        animation = game->SceneAnimation();
}

// Returns 0 when the animation or the clip's state is missing, so the step timed by it follows
// without delay.
float Pump::Play(const char* clip) {
    engine::Animation* a = animation.Get();
    if (!a)
        return 0;
    a->Play(clip);
    engine::AnimationState* s = a->GetState(clip);
    return s ? s->length() : 0.0f;
}

void Pump::OnTouch(const engine::Value&) {
    if (!pushed)
        PushHandle();
}

void Pump::PushHandle() {
    pushed = true;
    DeactivateHandle();
    // The press waits for the end of the current loop of whatever clip plays.
    float wait = 0;
    if (engine::Animation* a = animation.Get())
        for (engine::AnimationState* s : a->states())
            if (s && a->IsPlaying(s->name()) && s->length() > 0) {
                // A 2 s clip at time 5 s is 1 s into its third loop, so the wait is 2 - 1 = 1 s;
                // exactly at a loop's start it is the whole 2 s.
                wait = s->length() - std::fmod(s->time(), s->length());
                break;
            }
    if (wait > 0)
        Invoke("PlayPush", wait);
    else
        PlayPush();
}

void Pump::PlayPush() {
    const float length = Play("pumpup");
    if (engine::Animation* a = animation.Get())
        a->Blend("pump_inflate");
    Invoke("OnHandlePushed", length);
}

void Pump::OnHandlePushed() {
    pushed = false;
    FlatTire* t = tire.Get();
    if (!t)
        return;
    if (!t->Inflate(airByPush))
        ActivateHandle();
}

void Pump::ActivateHandle() {
    if (auto* c = GetComponent<engine::Collider>())
        c->SetEnabled(true);
}

void Pump::DeactivateHandle() {
    if (auto* c = GetComponent<engine::Collider>())
        c->SetEnabled(false);
}

void Pump::ConnectPipe(FlatTire* flatTire) {
    tire = flatTire;
    Invoke("OnPipeConnected", Play("come_to_tire"));
}

void Pump::OnPipeConnected() {
    DispatchMessage("OnPumpPipeConnected");
}

void Pump::DisconnectPipe() {
    // With no tyre, an OnHandlePushed still to come adds no air and leaves the handle off.
    tire = nullptr;
    Play("pump_leave");
    Invoke("OnPipeDisconnected", 1.0f);
}

void Pump::OnPipeDisconnected() {
    DeactivateHandle();
    DispatchMessage("OnPumpPipeDisconnected");
}

void Pump::Dispose() {
    // Raised before Destroy, so listeners run while the pump still exists.
    OnNextStep.Raise();
    engine::Destroy(gameObject());
}

void Pump::DefinePath(const std::vector<engine::Vector3>& points) {
    path = points;
    pathIndex = 0;
}

void Pump::MoveOnThePath() {
    if (pathIndex >= path.size())
        return;
    TweenParams p;
    // One point per call: with two points, a third call does nothing until DefinePath resets the
    // index.
    p.position = path[pathIndex++];
    p.time = 2;
    p.onComplete = "OnMoved";
    p.onCompleteTarget = gameObject();
    engine::Tween::MoveTo(gameObject(), p.ToHash());
}

void Pump::OnMoved() {
    DispatchMessage("OnPumpMoved");
}
