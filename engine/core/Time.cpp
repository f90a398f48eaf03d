/*
 * Reads and sets the clocks of the current world, which holds all the state. Without a current
 * world the getters give fixed defaults and the setters do nothing. During a fixed step deltaTime
 * and time switch to the fixed clock, so the same per-second code works in both kinds of update.
 */
#include "engine/core/Time.h"

#include "engine/core/WorldImpl.h"

namespace engine {

float Time::deltaTime() {
    World::Impl* w = CurrentImplOrNull();
    if (!w)
        return 0;
    // A speed of 5 per second thus moves 0.1 in a fixed step of 0.02.
    return w->inFixedStep ? w->fixedDeltaTime : w->deltaTime;
}

float Time::unscaledDeltaTime() {
    World::Impl* w = CurrentImplOrNull();
    return w ? w->unscaledDeltaTime : 0;
}

float Time::fixedDeltaTime() {
    World::Impl* w = CurrentImplOrNull();
    return w ? w->fixedDeltaTime : 0.02f;
}

void Time::SetFixedDeltaTime(float dt) {
    // Written as a negation so that NaN, which fails the comparison, is refused too.
    if (!(dt > 0.0f))
        return;  // a zero step would never finish a frame's fixed steps
    if (World::Impl* w = CurrentImplOrNull())
        w->fixedDeltaTime = dt;
}

float Time::time() {
    World::Impl* w = CurrentImplOrNull();
    if (!w)
        return 0;
    return static_cast<float>(w->inFixedStep ? w->fixedTime : w->time);
}

float Time::unscaledTime() {
    World::Impl* w = CurrentImplOrNull();
    return w ? static_cast<float>(w->unscaledTime) : 0;
}

float Time::fixedTime() {
    World::Impl* w = CurrentImplOrNull();
    return w ? static_cast<float>(w->fixedTime) : 0;
}

float Time::realtimeSinceStartup() {
    World::Impl* w = CurrentImplOrNull();
    return w ? static_cast<float>(w->realtime) : 0;
}

float Time::timeScale() {
    World::Impl* w = CurrentImplOrNull();
    return w ? w->timeScale : 1.0f;
}

void Time::SetTimeScale(float scale) {
    // Zero is accepted and brings scaled time to a stop.
    if (!(scale >= 0.0f))
        return;  // negative or NaN scales would run time backwards
    if (World::Impl* w = CurrentImplOrNull())
        w->timeScale = scale;
}

int Time::frameCount() {
    World::Impl* w = CurrentImplOrNull();
    return w ? w->frameCount : 0;
}

float Time::maximumDeltaTime() {
    World::Impl* w = CurrentImplOrNull();
    return w ? w->maximumDeltaTime : 0.3333333f;
}

void Time::SetMaximumDeltaTime(float seconds) {
    // Zero, negative and NaN caps leave the old value in place.
    if (!(seconds > 0.0f))
        return;
    if (World::Impl* w = CurrentImplOrNull())
        w->maximumDeltaTime = seconds;
}

bool Time::inFixedTimeStep() {
    World::Impl* w = CurrentImplOrNull();
    return w && w->inFixedStep;
}

}  // namespace engine
