/*
 * Sets the local height each frame from a sine of the time since startTime, leaving x and z alone.
 * Reset fixes both the time origin and the centre height.
 */
#include "toolkit/effects/HoverMovement.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void HoverMovement::describe(engine::ClassBuilder<HoverMovement>& b) {
    b.Handler("Reset", &HoverMovement::Reset);
    b.Handler("DisableHover", &HoverMovement::DisableHover);
    b.Handler("HoveringRight", &HoverMovement::HoveringRight);
    b.Handler("HoveringLeft", &HoverMovement::HoveringLeft);
}

void HoverMovement::Start() { Reset(); }

void HoverMovement::Reset() {
    // A random start lies up to one period ahead, which makes the phase negative at first; the
    // sine takes that as a shifted start.
    startTime = engine::Time::time() + (startAtRandomDistance ? engine::Random::Range(0.0f, timePerHover) : 0.0f);
    origY = transform()->localPosition().y;
}

void HoverMovement::Update() {
    // A zero period would be a division by zero below.
    if (!isHoverEnabled || timePerHover == 0.0f)
        return;
    engine::Vector3 p = transform()->localPosition();
    // With a period of 1 s, 0.25 s gives a phase of pi/2, the top of the wave at origY +
    // hoverDistance.
    const float phase = (engine::Time::time() - startTime) / timePerHover * 2.0f * engine::Mathf::PI;
    p.y = origY + std::sin(phase) * hoverDistance;
    transform()->SetLocalPosition(p);
}
