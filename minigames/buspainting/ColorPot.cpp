/*
 * A tap sends out the pot's brush and then the pot itself, but does not select it; selected
 * changes in Select and Unselect, which also move the pot up and down. Start records the resting
 * position that Unselect returns to, so it must run before the first Select.
 */
#include "minigames/buspainting/ColorPot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "toolkit/TweenParams.h"

void ColorPot::describe(engine::ClassBuilder<ColorPot>& b) {
    b.Handler("OnTouch", &ColorPot::OnTouch);
    b.Handler("OnPotJump", &ColorPot::OnPotJump);
}

void ColorPot::Awake() {
    sound = GetComponentInChildren<engine::AudioSource>(true);
}

void ColorPot::Start() {
    initialPosition = transform()->position();
}

void ColorPot::OnTouch(const engine::Value&) {
    if (selected)
        return;
    DispatchMessage(erase ? "OnErasingSelected" : "OnPaintingSelected", engine::Value::FromRecord(brush));
    DispatchMessage("OnPotSelect", engine::Value(this));
}

void ColorPot::OnPotJump(const engine::Value&) {
    // Jump's tween calls this on the pot when it completes; from here the event goes out to
    // listeners under the same name.
    DispatchMessage("OnPotJump", engine::Value(this));
}

void ColorPot::Select() {
    selected = true;
    TweenParams p;
    p.amount = engine::Vector3(0, 0, RISE_HEIGHT);
    p.time = 0.25f;
    engine::Tween::MoveBy(gameObject(), p.ToHash());
}

void ColorPot::Unselect() {
    selected = false;
    const float rise = transform()->position().y - initialPosition.y;
    // The time follows the height still to fall: from the full 0.2 it takes 0.25 s, from 0.1 half
    // that.
    const float time = rise * 0.25f / RISE_HEIGHT;
    // A pot that has not risen yet gives zero here; its pending raise is stopped so that it does
    // not lift an unselected pot.
    if (!(time > 0.0f)) {
        engine::Tween::Stop(gameObject(), "move");
        transform()->SetPosition(initialPosition);
        return;
    }
    TweenParams p;
    p.position = initialPosition;
    p.time = time;
    engine::Tween::MoveTo(gameObject(), p.ToHash());
}

void ColorPot::Jump(float time) {
    TweenParams p;
    p.amount = engine::Vector3(0, 0, 0.4f);
    p.time = time;
    p.onComplete = "OnPotJump";
    p.onCompleteTarget = gameObject();
    p.onCompleteParams = engine::Value(this);
    engine::Tween::PunchPosition(gameObject(), p.ToHash());
}

void ColorPot::Activate() {
    if (auto* c = GetComponent<engine::Collider>())
        c->SetEnabled(true);
}

void ColorPot::Deactivate() {
    if (auto* c = GetComponent<engine::Collider>())
        c->SetEnabled(false);
}

void ColorPot::PlaySound() {
    if (engine::AudioSource* s = sound.Get())
        s->Play();
}
