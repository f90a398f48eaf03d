/*
 * Sums a frame rate per frame and shows the mean each time updateInterval runs out, then starts a
 * new sum.
 */
#include "toolkit/effects/FPSReadOut.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

void FPSReadOut::Start() {
    // The search also finds this instance, so only a count above one means another exists.
    if (engine::FindObjectsOfType<FPSReadOut>().size() > 1) {
        engine::Destroy(gameObject());
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    text = gameObject()->GetComponent<engine::Text>();
    timeleft = updateInterval;
}

void FPSReadOut::Update() {
    const float dt = engine::Time::deltaTime();
    timeleft -= dt;
    // Multiplying by the time scale cancels its effect on dt: at scale 0.5 and 60 real frames per
    // second, dt is 1/120 and the result is still 60. A paused game has a dt of 0, which must not
    // be a divisor.
    if (dt > 0.0f)
        accum += engine::Time::timeScale() / dt;
    ++frames;
    if (timeleft > 0.0f)
        return;
    if (engine::Text* t = text.Get()) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f", frames > 0 ? accum / static_cast<float>(frames) : 0.0f);
        t->SetText(buffer);
    }
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
}
