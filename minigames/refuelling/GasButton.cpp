/*
 * Turns touches on a fuel button into press and release messages and drives its light. OnTouch
 * remembers the finger, and the two handlers for touches anywhere compare against it, so one press
 * gives at most one release. Start leaves the button in its default colour with its collider off
 * until Activate.
 */
#include "minigames/refuelling/GasButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "toolkit/input/InputDetectorBehaviour.h"
#include "toolkit/input/InputDetectorTouch.h"

const char* GasColorName(GasButton::ColorID id) {
    switch (id) {
        case GasButton::ColorID::red: return "red";
        case GasButton::ColorID::yellow: return "yellow";
        case GasButton::ColorID::green: return "green";
        default: return "none";
    }
}

// SetDefaultColor is registered along with the touch handlers because Blink invokes it by name.
void GasButton::describe(engine::ClassBuilder<GasButton>& b) {
    b.Handler("OnTouch", &GasButton::OnTouch)
        .Handler("OnTouchReleaseAnywhere", &GasButton::OnTouchReleaseAnywhere)
        .Handler("OnTouchMoveAnywhere", &GasButton::OnTouchMoveAnywhere)
        .Handler("SetDefaultColor", &GasButton::SetDefaultColor);
}

void GasButton::Awake() {
    sound = GetComponentInChildren<engine::AudioSource>(true);
}

void GasButton::Start() {
    defaultColor = engine::Color(0, 0, 0, 1);
    SetDefaultColor();
    Deactivate();
}

void GasButton::SetColor(const engine::Color& c) {
    if (auto* r = GetComponent<engine::Renderer>())
        if (auto m = r->material())
            m->SetColor(kColorProperty, c);
}

void GasButton::Activate() {
    if (auto* c = GetComponent<engine::Collider>())
        c->SetEnabled(true);
}

void GasButton::Deactivate() {
    if (auto* c = GetComponent<engine::Collider>())
        c->SetEnabled(false);
}

void GasButton::TurnOnBright() {
    // Drops the dimming a blink may have left pending: lit at 1.0 s and pressed at 1.2 s, the
    // button would otherwise go dark at 1.5 s.
    CancelInvoke("SetDefaultColor");
    if (sound)
        sound->Play();
    SetBrightColor();
}

void GasButton::TurnOffBright() { SetDefaultColor(); }
void GasButton::SetBrightColor() { SetColor(brightColor); }
void GasButton::SetDefaultColor() { SetColor(defaultColor); }

// Each call starts a Blink of its own, and StopBlinking ends them all at once.
void GasButton::StartBlinking() {
    StartCoroutine(Blink());
}

void GasButton::StopBlinking() {
    StopAllCoroutines();
}

// After a first second of rest the cycle lasts 1 s: bright at 1.0, dark at 1.5, bright again at
// 2.0.
engine::Routine GasButton::Blink() {
    co_await engine::Seconds{1.0f};
    while (true) {
        if (sound)
            sound->Play();
        SetBrightColor();
        Invoke("SetDefaultColor", 0.5f);
        co_await engine::Seconds{1.0f};
    }
}

void GasButton::OnTouch(const engine::Value& touch) {
    auto t = touch.AsRecord<InputDetectorTouch>();
    if (!t)
        return;
    fingerId = t->fingerId;
    DispatchMessage("OnGasButtonPressed", engine::Value(this));
}

void GasButton::OnTouchReleaseAnywhere(const engine::Value& touch) {
    auto t = touch.AsRecord<InputDetectorTouch>();
    if (!t || fingerId < 0 || t->fingerId != fingerId)
        return;
    // Cleared before the message goes out, so a listener already sees the button as free and a
    // second release of the same finger is ignored.
    fingerId = -1;
    DispatchMessage("OnGasButtonReleased", engine::Value(this));
}

void GasButton::OnTouchMoveAnywhere(const engine::Value& touch) {
    auto t = touch.AsRecord<InputDetectorTouch>();
    // Only the finger that pressed this button lets it go by sliding off it.
    if (!t || fingerId < 0 || t->fingerId != fingerId || t->source)
        return;
    fingerId = -1;
    DispatchMessage("OnGasButtonReleased", engine::Value(this));
}
