#pragma once
// The rinse step: water jets burst the foam patches of their zones; when the last
// patch is gone the jets stop and the step ends 2 seconds later.
#include <vector>

#include "minigames/washing/StepStateDispatcher.h"

class BubbleManager;
class Splasher;

class SplashersManager : public StepStateDispatcher {
public:
    static constexpr float kEndDelay = 2.0f;

    std::vector<engine::Ref<Splasher>> splashers;
    engine::Ref<BubbleManager> bubblesManager;

    void InitStep() override;
    void OnActivateSquirt(const engine::Value& sender);
    void OnBubblesCleaningComplete();
    // Names every patch that no jet can reach (such a patch would keep the step open).
    int ReportUnreachablePatches() const;

    void Awake() override;

    static void describe(engine::ClassBuilder<SplashersManager>& b);
};
