#pragma once
// Base of the washing scene's steps: each step has a camera of its own and reports its
// end through OnNextStep.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Event.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class Camera;
}

class StepStateDispatcher : public DispatchingBehaviour {
public:
    using OnStepProcess = engine::Event<>;

    OnStepProcess OnNextStep;
    engine::Ref<engine::Camera> camera;

    // The step's camera, then InitStep.
    void StartStep();
    // Disables every camera tagged like this step's camera, then enables the step's.
    void SwitchCamera();
    virtual void InitStep() {}
    void MoveToNextStep();

    static void describe(engine::ClassBuilder<StepStateDispatcher>& b);
};
