/*
 * Keeps a registry of constructed cameras and converts points between world, viewport and screen
 * space. World points pass through WorldToViewportPoint, which works from the transform and view
 * settings without building matrices, then ViewportToScreenPoint maps them onto pixelRect; the way
 * back mirrors this, and rays are built on it. Culling goes through the projection and view
 * matrices instead. The constructor and destructor keep the registry in creation order, and the
 * static queries filter it on each call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

// A function-local static is built on first use, so a camera constructed during static
// initialisation still finds it ready. The pointers are non-owning.
std::vector<Camera*>& registry() {
    static std::vector<Camera*> all;
    return all;
}

// Keeps divisions finite for points on the camera plane, with the sign of z.
float SafeDepth(float z) {
    constexpr float kTiny = 1e-7f;
    if (std::fabs(z) >= kTiny)
        return z;
    return z < 0 ? -kTiny : kTiny;
}

// Zero, negative and NaN sizes become 1, so a collapsed rect or view never divides by zero.
float SafeSize(float s) {
    return s > 0 ? s : 1.0f;
}

// A component killed by DestroyImmediate stays allocated until the end of the frame.
bool Alive(const Camera* c) {
    return Object::Lookup(c->id()) == c;
}

}  // namespace

Camera::Camera() {
    registry().push_back(this);
    RenderSystem::Ensure();
}

Camera::~Camera() {
    auto& all = registry();
    // std::remove keeps the order of the remaining cameras, which main() and ties in depth rely
    // on.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Rect Camera::pixelRect() const {
    // Edges are clamped, not the size: x = -0.25 with width 1 gives edges 0 and 0.75, or 600
    // pixels of an 800 pixel screen.
    float x0 = Mathf::Clamp01(rect.x), x1 = Mathf::Clamp01(rect.x + rect.width);
    float y0 = Mathf::Clamp01(rect.y), y1 = Mathf::Clamp01(rect.y + rect.height);
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

void Camera::SetPixelRect(const Rect& pixels) {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    rect = {pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h};
}

int Camera::pixelWidth() const {
    return Mathf::RoundToInt(pixelRect().width);
}
int Camera::pixelHeight() const {
    return Mathf::RoundToInt(pixelRect().height);
}

float Camera::aspect() const {
    if (aspectOverride_ > 0)
        return aspectOverride_;
    Rect r = pixelRect();
    if (r.width <= 0 || r.height <= 0)
        return 1.0f;
    return r.width / r.height;
}

void Camera::SetAspect(float aspect) {
    // Zero marks "no override", so a zero, negative, infinite or NaN aspect falls back to the
    // pixel rect's ratio.
    aspectOverride_ = aspect > 0 && std::isfinite(aspect) ? aspect : 0;
}
void Camera::ResetAspect() {
    aspectOverride_ = 0;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    Transform* t = transform();
    // Scale is fixed at 1 so that the object's own scale cannot stretch the view.
    return Mat4::TRS(t->position(), t->rotation(), Vector3(1));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return glm::inverse(cameraToWorldMatrix());
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic)
        return Mat4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                           nearClipPlane, farClipPlane);
    return Mat4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Transform* t = transform();
    Vector3 view = glm::inverse(t->rotation()) * (world - t->position());
    float a = aspect();
    float halfH, halfW;
    if (orthographic) {
        halfH = SafeSize(orthographicSize);
        halfW = halfH * a;
    } else {
        float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        float z = SafeDepth(view.z);
        // Field of view 90 at depth 10 gives a half height of 10, so view.y = 5 lands at 0.75. The
        // second SafeDepth covers a product that is itself too small to divide by. Behind the
        // camera the half sizes turn negative and mirror the point; the returned z stays
        // unadjusted, so its sign tells the two cases apart.
        halfH = SafeDepth(z * tanHalf);
        halfW = halfH * a;
    }
    return {(view.x / halfW + 1.0f) * 0.5f, (view.y / halfH + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    Transform* t = transform();
    float a = aspect();
    float halfH;
    if (orthographic)
        halfH = orthographicSize;
    else
        halfH = viewport.z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Maps 0..1 to -1..1 before scaling: 0.75 with a half height of 10 gives back 5. In
    // perspective, z = 0 collapses every point onto the camera's position.
    Vector3 view((viewport.x * 2.0f - 1.0f) * halfH * a, (viewport.y * 2.0f - 1.0f) * halfH, viewport.z);
    return t->position() + t->rotation() * view;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    Rect r = pixelRect();
    return {(screen.x - r.x) / SafeSize(r.width), (screen.y - r.y) / SafeSize(r.height), screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Transform* t = transform();
    // The caller's z is ignored; the near plane distance replaces it as the depth.
    Vector3 origin = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, nearClipPlane));
    if (orthographic)
        return Ray(origin, t->forward());
    Vector3 dir = origin - t->position();
    // A zero near plane puts every origin on the camera: take the direction at depth 1.
    if (Vec3::SqrMagnitude(dir) <= 0)
        dir = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, 1)) - t->position();
    return Ray(origin, dir);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

bool Camera::IsVisible(const Bounds& worldBounds) const {
    // The planes are rebuilt on each call; for many boxes, compute them once and use
    // TestPlanesAABB.
    return GeometryUtility::TestPlanesAABB(GeometryUtility::CalculateFrustumPlanes(*this), worldBounds);
}

Camera* Camera::main() {
    for (Camera* c : registry())
        if (Alive(c) && c->isActiveAndEnabled() && c->CompareTag("MainCamera"))
            return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    AllCamerasInto(out);
    return out;
}

void Camera::AllCamerasInto(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : registry()) {
        // Objects destroyed this frame are gone before rendering, as in the engine.
        if (!c->isActiveAndEnabled() || c->IsDestroying())
            continue;
        // Stable insertion by depth: a handful of cameras, and no buffer as
        // std::stable_sort takes.
        auto at = out.end();
        while (at != out.begin() && c->depth < (*(at - 1))->depth) --at;
        // The strict comparison stops after equal depths: with 0 and 1 already listed, a new 0
        // goes between them.
        out.insert(at, c);
    }
}

std::vector<Camera*> Camera::allCamerasIncludingDisabled() {
    std::vector<Camera*> out;
    for (Camera* c : registry())
        if (Alive(c))
            out.push_back(c);
    return out;
}

}  // namespace engine
