#pragma once
// Seconds of real time since the last reset; the game's time scale does not touch it.
class StopWatch {
public:
    float lastTime = 0.0f;  // real time since start-up at the last reset

    StopWatch();
    void Reset();
    float GetTime() const;
};
