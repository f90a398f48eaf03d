/*
 * Flashes a lamp by switching its plane's alpha between 0 and 1. Update reacts to changes in the
 * steering input, while Blink keeps itself going through timed calls until they are cancelled.
 */
#include "game/vehicles/BusBlinker.h"

#include "game/vehicles/Bus.h"
#include "game/vehicles/Car.h"
#include "minigames/painting/TexturePlane.h"

void BusBlinker::describe(engine::ClassBuilder<BusBlinker>& b) {
    // Invoke refers to the method by this string, so the two must match.
    b.Handler("Blink", &BusBlinker::Blink);
}

void BusBlinker::Start() {
    if (Bus* b = Bus::GetInstance())
        car = b->car;
    plane = GetComponent<TexturePlane>();
    Toggle(false);
}

void BusBlinker::Update() {
    Car* c = car.Get();
    if (!c)
        return;
    const float s = c->lastUsedSteerInput;
    const bool should = isLeft ? s < -kSteerThreshold : s > kSteerThreshold;
    // Without the flag each frame of steering would start a further chain of calls.
    if (should && !blinking) {
        Blink();
        blinking = true;
    } else if (!should && blinking) {
        CancelInvoke();
        Toggle(false);
        blinking = false;
    }
}

void BusBlinker::Blink() {
    TexturePlane* p = plane.Get();
    // The exact comparison works because Toggle writes nothing but 0 or 1.
    Toggle(p && p->color.a == 0.0f);
    Invoke("Blink", kBlinkInterval);
}

void BusBlinker::Toggle(bool on) {
    if (TexturePlane* p = plane.Get())
        p->color.a = on ? 1.0f : 0.0f;
}
