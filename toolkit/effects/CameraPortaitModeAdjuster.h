#pragma once
// Fits its camera's orthographic size or field of view to the screen's aspect, on the
// first frame and whenever the screen, the camera or the settings change.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

class CameraPortaitModeAdjuster : public engine::Behaviour {
public:
    float normalOrthoSize = 1;
    float normalAngle = 60;
    int oldWidth = -1;
    int oldHeight = -1;
    float oldAngle = -1;
    float oldOrthoSize = -1;
    bool oldIsOrtho = false;
    float oldNormalOrthoSize = -1;
    float oldNormalAngle = -1;

    void Update() override;
    static void describe(engine::ClassBuilder<CameraPortaitModeAdjuster>&) {}
};
