#pragma once

namespace engine {

class Time {
public:
    static float deltaTime();  // scaled; fixedDeltaTime inside FixedUpdate
    static float unscaledDeltaTime();
    static float fixedDeltaTime();  // 0.02 by default
    static void SetFixedDeltaTime(float dt);
    static float time();  // scaled game time since start
    static float unscaledTime();
    static float fixedTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
    // Caps the game time one frame adds to the fixed steps (0.3333 s); game time itself
    // advances by the whole scaled frame time.
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static bool inFixedTimeStep();
};

}  // namespace engine
