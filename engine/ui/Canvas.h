#pragma once
// The root of a user interface. A root canvas in screen space covers the screen (or
// its camera's pixel rectangle) in canvas units of scaleFactor pixels and drives its
// own pose:
// - ScreenSpaceOverlay: world units are screen pixels (the canvas centre at
//   (width / 2, height / 2, 0), scale scaleFactor); drawn over every camera.
// - ScreenSpaceCamera: placed planeDistance in front of worldCamera, facing it and
//   scaled to fill its view (without a camera it acts as an overlay).
// - WorldSpace: an ordinary object in the world; its rectangle is its own.
// Canvases nested in another canvas belong to their root (their sorting is ignored).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    int sortingOrder = 0;
    // Pixels per canvas unit in screen space; a CanvasScaler on the object sets it.
    float scaleFactor = 1;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The camera pointer events and conversions use: none for an overlay (and for a
    // camera canvas without camera), else worldCamera (world space: or the main camera).
    Camera* eventCamera() const;
    // The pixel area a screen-space canvas covers (the screen, or its camera's rect).
    Rect pixelRect() const;
    // Its rectangle's size in canvas units.
    Vector2 canvasSize() const;
    // Applies the scaler and, for a root screen-space canvas, the pose above.
    void UpdatePose();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
