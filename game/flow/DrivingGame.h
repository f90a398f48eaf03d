#pragma once
// The driving scene's controller: frame rate, screen sleep, steering mode and touch
// filter; builds the road once on the scene's first frame (after every patch, bus stop
// and camera has started) and saves the world when a scene change is announced.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Camera;
}
class Patch;

class DrivingGame : public engine::Behaviour {
public:
    enum class SteeringMode : int32_t { Tilt = 0, Drag = 1 };

    static constexpr int kTargetFrameRate = 60;
    static constexpr const char* TouchLayerName = "DrivingTouchables";

    bool initialized = false;
    engine::Ref<Patch> editorForceStartPatch;
    int32_t editorForceEntryPoint = -1;
    engine::Ref<engine::Camera> guiCamera;
    SteeringMode editorSteeringMode = SteeringMode::Drag;

    static inline SteeringMode steeringMode = SteeringMode::Drag;

    // Handler on TovikBusLoader::onLoad, whatever the target.
    void OnLoad(bool isDrivingGame);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<DrivingGame>& b);
    static void ResetClassState();

private:
    void FirstFrameSetUp();
    bool subscribed_ = false;
    bool exclusiveCameraAdded_ = false;
};
