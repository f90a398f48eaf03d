/*
 * Plays a scene's steps in id order with three cameras of its own. Initialize collects the steps,
 * drops those before the starting one, sets up the cameras and enters the first step; each later
 * StepComplete enters the next. Entering a step sends PrepareStep, then moves the cameras by tween
 * or at once, and OnTween sends StartStep. The steps' own cameras are switched off and serve as
 * viewpoints to copy. When no step is left, StepComplete dispatches OnStepsCompleted.
 */
#include "toolkit/steps/GameStepManager.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "toolkit/TweenParams.h"
#include "toolkit/steps/GameStepInfo.h"

// Tweens and messages reach these methods by text, so the names must equal the strings that
// MoveCamera and StepComplete hand to the tweens.
void GameStepManager::describe(engine::ClassBuilder<GameStepManager>& b) {
    b.Handler("OnTween", &GameStepManager::OnTween);
    b.Handler("OnNormalTweenUpdate", &GameStepManager::OnNormalTweenUpdate);
    b.Handler("OnFrontTweenUpdate", &GameStepManager::OnFrontTweenUpdate);
    b.Handler("OnBehindTweenUpdate", &GameStepManager::OnBehindTweenUpdate);
    b.Handler("StepComplete", &GameStepManager::StepComplete);
}

namespace {

// Leaves a step's camera as a mere viewpoint. Its tag and audio listener go too, because
// PrepareCameras gives the manager's object the MainCamera tag and a listener of its own.
void DisableStepCamera(engine::Camera* cam) {
    if (!cam)
        return;
    cam->SetEnabled(false);
    cam->gameObject()->SetTag("");
    if (auto* listener = cam->gameObject()->GetComponent<engine::AudioListener>())
        listener->SetEnabled(false);
}

// Copies the lens settings but not position or depth. No source means the step does not use this
// layer, so the layer's camera is switched off; MoveCamera switches it on again when a step needs
// it.
void CopyView(engine::Camera* from, engine::Camera* to) {
    if (!to)
        return;
    if (!from) {
        to->SetEnabled(false);
        return;
    }
    to->orthographic = from->orthographic;
    to->orthographicSize = from->orthographicSize;
    to->fieldOfView = from->fieldOfView;
}

engine::Camera* MakeLayerCamera(const char* name, float depth, engine::CameraClearFlags clear) {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->depth = depth;
    cam->clearFlags = clear;
    return cam;
}

}  // namespace

engine::Camera* GameStepManager::NormalCamera() const { return gameObject()->GetComponent<engine::Camera>(); }

void GameStepManager::Awake() { engine::Debug::Log("GameStepManager awake"); }

void GameStepManager::Start() {
    started = true;
    if (initOnStart)
        Initialize(initStep);
}

void GameStepManager::Initialize(std::uint32_t startStep) {
    if (initialized)
        return;
    // Before Start the call only records the step and Start repeats it, so a caller may use
    // Initialize right after adding the component.
    if (!started) {
        initStep = startStep;
        initOnStart = true;
        return;
    }
    FindSteps();
    // Set before the first step is entered: receivers of its messages that call Initialize again
    // then change nothing.
    initialized = true;
    // startStep is a number of steps to skip in id order, not an id. It is capped at the list
    // size: with 3 steps and startStep 5 all 3 go, PrepareCameras logs an error and StepComplete
    // reports completion at once.
    const size_t skip = std::min<size_t>(startStep, steps.size());
    steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(skip));
    PrepareCameras();
    StepComplete();
}

void GameStepManager::FindSteps() {
    std::vector<GameStepInfo*> found = engine::FindObjectsOfType<GameStepInfo>();
    // Steps with equal ids keep the order in which they were found.
    std::stable_sort(found.begin(), found.end(), [](GameStepInfo* a, GameStepInfo* b) { return a->id < b->id; });
    steps.assign(found.begin(), found.end());
    stepsFound = true;
    for (GameStepInfo* step : found) {
        DisableStepCamera(step->camera.Get());
        DisableStepCamera(step->frontCamera.Get());
        DisableStepCamera(step->behindCamera.Get());
    }
}

void GameStepManager::PrepareCameras() {
    // An object that already has a camera keeps it, and no front or behind camera is made;
    // CopyView and MoveCamera accept those as null.
    if (!NormalCamera()) {
        auto* cam = gameObject()->AddComponent<engine::Camera>();
        // Depth orders the layers: behind 0, normal 1, front 2. Only the behind camera clears to
        // the skybox; the other two clear depth alone, which keeps the picture drawn beneath them.
        cam->depth = 1;
        cam->clearFlags = engine::CameraClearFlags::Depth;
        gameObject()->SetTag("MainCamera");
        gameObject()->AddComponent<engine::AudioListener>();
        frontCamera = MakeLayerCamera("FrontCamera", 2, engine::CameraClearFlags::Depth);
        behindCamera = MakeLayerCamera("BehindCamera", 0, engine::CameraClearFlags::Skybox);
    }
    if (steps.empty()) {
        // Nothing to copy from: the scene has no (remaining) step.
        engine::Debug::LogError("GameStepManager: the scene has no GameStepInfo to start at");
        return;
    }
    GameStepInfo* first = steps.front().Get();
    // Giving the layers the first step's lens now means its field-of-view tween starts and ends at
    // the same value, so the opening move has no zoom.
    CopyView(first->frontCamera.Get(), frontCamera.Get());
    CopyView(first->camera.Get(), NormalCamera());
    CopyView(first->behindCamera.Get(), behindCamera.Get());
}

void GameStepManager::StepComplete() {
    if (steps.empty()) {
        DispatchMessage("OnStepsCompleted");
        return;
    }
    GameStepInfo* step = steps.front().Get();
    // Removed on entry, so steps holds only those still to come and IsAtLastStep is already true
    // while the final step runs.
    steps.erase(steps.begin());
    if (!step)
        return;
    currentStep = step;
    // Both this and currentStep must be set before the cameras move, because OnTween reads them; a
    // flag left true would keep the new step from starting.
    stepStarted_ = false;
    // Sent before the step's cameras are read, so its handlers can still place them.
    step->gameObject()->SendMessage("PrepareStep", {}, true);
    MoveCamera(frontCamera.Get(), step->frontCamera.Get(), "OnFrontTweenUpdate", step->doTransition);
    MoveCamera(behindCamera.Get(), step->behindCamera.Get(), "OnBehindTweenUpdate", step->doTransition);
    MoveCamera(NormalCamera(), step->camera.Get(), "OnNormalTweenUpdate", step->doTransition);
    // Without a transition no tween exists to report completion, so the step is started directly.
    if (!step->doTransition)
        OnTween();
}

void GameStepManager::MoveCamera(engine::Camera* managerCamera, engine::Camera* stepCamera, const char* updateHandler,
                                 bool transition) {
    if (!managerCamera)
        return;
    if (!stepCamera) {
        managerCamera->SetEnabled(false);
        return;
    }
    managerCamera->SetEnabled(true);
    // Projection is switched at once even in a transition, as a yes-or-no setting has no values
    // between.
    managerCamera->orthographic = stepCamera->orthographic;
    engine::Transform* target = stepCamera->transform();
    if (!transition) {
        managerCamera->transform()->SetPositionAndRotation(target->position(), target->rotation());
        CopyView(stepCamera, managerCamera);
        return;
    }
    TweenParams motion;
    motion.easeType = engine::EaseType::easeOutCubic;
    motion.time = 1;
    motion.position = target->position();
    motion.rotation = target->eulerAngles();
    motion.onComplete = "OnTween";
    motion.onCompleteTarget = gameObject();
    engine::Tween::MoveTo(managerCamera->gameObject(), motion.ToHash());
    engine::Tween::RotateTo(managerCamera->gameObject(), motion.ToHash());

    TweenParams view;
    view.easeType = engine::EaseType::easeOutCubic;
    view.time = 1;
    // The tween only produces numbers from the current to the wanted field of view; the update
    // handler named here writes them to the matching camera.
    view.from = engine::Value(managerCamera->fieldOfView);
    view.to = engine::Value(stepCamera->fieldOfView);
    view.onUpdate = updateHandler;
    view.onUpdateTarget = gameObject();
    engine::Tween::ValueTo(managerCamera->gameObject(), view.ToHash());
}

// Every move and turn of every camera names this completion: the step starts once.
void GameStepManager::OnTween() {
    // Three cameras with a move and a turn each give up to six completions; the first starts the
    // step and the rest end here.
    if (stepStarted_)
        return;
    GameStepInfo* step = currentStep.Get();
    if (!step)
        return;
    stepStarted_ = true;
    step->gameObject()->SendMessage("StartStep", {}, true);
}

namespace {
// A camera destroyed during its tween is passed over.
void SetFieldOfView(engine::Camera* cam, const engine::Value& value) {
    if (cam)
        cam->fieldOfView = value.AsFloat(cam->fieldOfView);
}
}  // namespace

void GameStepManager::OnNormalTweenUpdate(const engine::Value& value) { SetFieldOfView(NormalCamera(), value); }
void GameStepManager::OnFrontTweenUpdate(const engine::Value& value) { SetFieldOfView(frontCamera.Get(), value); }
void GameStepManager::OnBehindTweenUpdate(const engine::Value& value) { SetFieldOfView(behindCamera.Get(), value); }
