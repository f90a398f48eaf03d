#pragma once
// The brush step: 5 seconds of washing brushes, over any number of flicks, make the
// bus shine and store it as clean for the road.
#include <vector>

#include "minigames/washing/StepStateDispatcher.h"

class BrushController;
class DirtyBus;

class BrushesManager : public StepStateDispatcher {
public:
    static constexpr float WASHING_TIME = 5;
    static constexpr float kShineTime = 3;

    engine::Ref<DirtyBus> bus;
    std::vector<engine::Ref<BrushController>> controllers;
    int controllersWashing = 0;
    bool washing = false;
    float washingTimeSpent = 0;
    bool completed = false;

    void InitStep() override;
    void OnCleanStart();
    void OnCleanStop();
    void CleanCompleted();

    void Awake() override;
    void Update() override;

    static void describe(engine::ClassBuilder<BrushesManager>& b);
};
