/*
 * Scales the camera's view by the screen's height over its width, comparing current values with
 * the stored old ones to skip frames where nothing changed.
 */
#include "toolkit/effects/CameraPortaitModeAdjuster.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

void CameraPortaitModeAdjuster::Update() {
    engine::Camera* cam = gameObject()->GetComponent<engine::Camera>();
    if (!cam)
        return;
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    const bool changed = w != oldWidth || h != oldHeight || cam->orthographicSize != oldOrthoSize ||
                         cam->fieldOfView != oldAngle || cam->orthographic != oldIsOrtho ||
                         normalAngle != oldNormalAngle || normalOrthoSize != oldNormalOrthoSize;
    if (!changed || w <= 0)
        return;
    // On a 1000 by 2000 screen the aspect is 2, so a normalOrthoSize of 1 gives size 2; the
    // visible width stays at twice normalOrthoSize on any screen.
    const float aspect = static_cast<float>(h) / static_cast<float>(w);
    if (cam->orthographic)
        cam->orthographicSize = aspect * normalOrthoSize;
    else
        cam->fieldOfView = aspect * normalAngle;
    // Stored after the write, so the adjuster's own change does not count as a new one next frame.
    oldOrthoSize = cam->orthographicSize;
    oldAngle = cam->fieldOfView;
    oldIsOrtho = cam->orthographic;
    oldWidth = w;
    oldHeight = h;
    oldNormalAngle = normalAngle;
    oldNormalOrthoSize = normalOrthoSize;
}
