#pragma once
// Moves three layered cameras (behind, normal, front) from step to step of a minigame
// scene, telling each step when it is entered ("PrepareStep") and when its cameras are in
// place ("StartStep", once per step).
#include <cstdint>
#include <vector>

#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class Camera;
}
class GameStepInfo;

class GameStepManager : public DispatchingBehaviour {
public:
    std::vector<engine::Ref<GameStepInfo>> steps;
    bool stepsFound = false;  // the list exists (IsAtLastStep needs it)
    bool initialized = false;
    engine::Ref<GameStepInfo> currentStep;
    bool started = false;
    bool initOnStart = false;
    std::uint32_t initStep = 0;
    engine::Ref<engine::Camera> frontCamera;
    engine::Ref<engine::Camera> behindCamera;

    void Initialize(std::uint32_t startStep);
    void StepComplete();
    bool IsAtLastStep() const { return stepsFound && steps.empty(); }

    void OnTween();
    void OnNormalTweenUpdate(const engine::Value& value);
    void OnFrontTweenUpdate(const engine::Value& value);
    void OnBehindTweenUpdate(const engine::Value& value);

    void Awake() override;
    void Start() override;
    static void describe(engine::ClassBuilder<GameStepManager>& b);

private:
    void FindSteps();
    void PrepareCameras();
    void MoveCamera(engine::Camera* managerCamera, engine::Camera* stepCamera, const char* updateHandler,
                    bool transition);
    engine::Camera* NormalCamera() const;
    bool stepStarted_ = false;
};
