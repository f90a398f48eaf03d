#pragma once
// The bus graphic that rises while the cockpit view is on.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class BusInsideCamera;

class BusGraphic : public engine::Behaviour {
public:
    float graphicHeightWhenInsideCam = 1.3f;
    engine::Ref<BusInsideCamera> insideCamera;
    engine::Ref<engine::Transform> ownTransform;

    void OnInsideCameraToggle(bool visible);

    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<BusGraphic>&) {}
};
