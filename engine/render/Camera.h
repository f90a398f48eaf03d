#pragma once
// Cameras in the engine's left-handed frame: view space has +X right, +Y up and +Z
// forward (into the screen). Screen points are pixels with the origin at the bottom
// left of the screen; viewport points are 0..1 over the camera's rect. The z of a
// screen or viewport point is the distance in front of the camera along its forward
// axis, in world units.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    float depth = 0;       // cameras render in increasing depth order
    int cullingMask = -1;  // bit per layer
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.019607844f};
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};  // normalised viewport on the screen
    int eventMask = -1;     // layers that receive pointer events through this camera

    // The rect in pixels, clipped to the screen.
    Rect pixelRect() const;
    void SetPixelRect(const Rect& pixels);
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the pixel rect unless set explicitly.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect();

    // World to view space (+Z forward) from the transform's position and rotation.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    // View space to clip space, clip z in [-1, 1] (Mat4::Perspective / Mat4::Ortho).
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    // From the near plane through the point: from the camera's position for a
    // perspective camera, along forward for an orthographic one.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    // Whether the world box is at least partly inside the view volume.
    bool IsVisible(const Bounds& worldBounds) const;

    // First camera tagged "MainCamera" that is enabled on an active object, in creation order.
    static Camera* main();
    // Enabled cameras on active objects, by depth (creation order among equal depths).
    static std::vector<Camera*> allCameras();
    // The same into a kept list (per-frame passes).
    static void AllCamerasInto(std::vector<Camera*>& out);
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }
    // Every camera, enabled or not, in creation order.
    static std::vector<Camera*> allCamerasIncludingDisabled();

private:
    float aspectOverride_ = 0;  // 0: from the pixel rect
};

}  // namespace engine
