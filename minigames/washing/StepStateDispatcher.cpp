/*
 * Starts a step by switching to its camera before its own setup runs, and raises OnNextStep when
 * MoveToNextStep is called, directly or by name through Invoke. A missing camera is logged, but
 * InitStep still follows.
 */
#include "minigames/washing/StepStateDispatcher.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "toolkit/SceneObjectHelper.h"

void StepStateDispatcher::describe(engine::ClassBuilder<StepStateDispatcher>& b) {
    b.Handler("MoveToNextStep", &StepStateDispatcher::MoveToNextStep);
}

void StepStateDispatcher::StartStep() {
    SwitchCamera();
    InitStep();
}

void StepStateDispatcher::SwitchCamera() {
    engine::Camera* own = camera.Get();
    if (!own) {
        engine::Debug::LogError("StepStateDispatcher: no camera on " + gameObject()->ToString());
        return;
    }
    for (engine::Camera* c : engine::Camera::allCamerasIncludingDisabled())
        if (c != own && c->gameObject()->tag() == own->gameObject()->tag())
            c->SetEnabled(false);
    // Enabled last, after the cameras sharing its tag are off.
    own->SetEnabled(true);
}

void StepStateDispatcher::MoveToNextStep() {
    OnNextStep.Raise();
}
