#pragma once
// Adds tracked playing time into the preference "GamePlayingTime" whenever the application
// is paused. Nothing starts the tracking, so the stored time grows by 0.
#include "engine/core/Component.h"

class GamePlaytimeTracker : public engine::Behaviour {
public:
    static void StartTracker();
    static void StopTracker();
    static bool IsTracking();
    static float CurrentGamePlayingTime();

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    static void ResetClassState();
};
