/*
 * Stores a clock reading at construction or Reset; GetTime subtracts it without restarting.
 */
#include "toolkit/StopWatch.h"

#include "engine/core/Time.h"

StopWatch::StopWatch() {
    Reset();
}

void StopWatch::Reset() {
    lastTime = engine::Time::realtimeSinceStartup();
}

float StopWatch::GetTime() const {
    return engine::Time::realtimeSinceStartup() - lastTime;
}
