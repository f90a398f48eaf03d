/*
 * Works out which canvas is the root, which camera serves its pointer events, and where a
 * screen-space root sits in the world. UpdatePose is the main path: it lets the scaler set
 * scaleFactor, reads the pixel area, then writes position, rotation and scale to the transform.
 * Nested and world-space canvases leave it untouched. Enabling registers the canvas with the UI
 * system, and both disabling and destruction take it out again.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

bool Canvas::isRootCanvas() const {
    Transform* t = transform();
    for (Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (p->GetComponent<Canvas>())
            return false;
    return true;
}

// Keeps overwriting the result while climbing, so the topmost canvas wins; without a canvas above,
// the answer is this one.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    Transform* t = transform();
    for (Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>())
            root = c;
    return root;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    switch (root->renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return root->worldCamera.Get();
        case RenderMode::WorldSpace: {
            Camera* c = root->worldCamera.Get();
            return c ? c : Camera::main();
        }
    }
    return nullptr;
}

// Goes by this canvas's own mode and camera, not the root's; a camera canvas without a camera gets
// the full screen.
Rect Canvas::pixelRect() const {
    if (renderMode == RenderMode::ScreenSpaceCamera)
        if (Camera* cam = worldCamera.Get())
            return cam->pixelRect();
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// A 1920 x 1080 area at scaleFactor 2 is 960 x 540 units; a factor of zero or below counts as 1 to
// keep the division valid.
Vector2 Canvas::canvasSize() const {
    Rect r = pixelRect();
    float s = scaleFactor > 0 ? scaleFactor : 1.0f;
    return {r.width / s, r.height / s};
}

void Canvas::UpdatePose() {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace)
        return;
    // The scaler has to run first, since everything below reads scaleFactor.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        scaler->Apply(*this);
    // Written as a negated test so that NaN is replaced too; the factor is a divisor further down.
    if (!(scaleFactor > 0))
        scaleFactor = 1;
    Transform* t = transform();
    // The canvas is centred on its area.
    if (auto* rt = GetComponent<RectTransform>())
        rt->pivot_ = {0.5f, 0.5f};
    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
    Rect px = pixelRect();
    if (!cam) {
        // One world unit is one pixel here, so the centre of the pixel area is the position. Each
        // setter is called only when its value differs.
        Vector3 pos(px.x + px.width * 0.5f, px.y + px.height * 0.5f, 0);
        if (t->position() != pos)
            t->SetPosition(pos);
        if (t->rotation() != Quat::identity())
            t->SetRotation(Quat::identity());
        Vector3 s(scaleFactor, scaleFactor, scaleFactor);
        if (t->localScale() != s)
            t->SetLocalScale(s);
        return;
    }
    Transform* ct = cam->transform();
    float d = planeDistance;
    // Height of the camera's view at the plane, divided below by the canvas height in units. With
    // a 60 degree field of view and d = 100 it is about 115.5; 1080 pixels at scaleFactor 2 make
    // 540 units, so the scale is about 0.214.
    float worldHeight = cam->orthographic ? 2 * cam->orthographicSize
                                          : 2 * d * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
    float unitsHigh = px.height / scaleFactor;
    float s = unitsHigh > 0 ? worldHeight / unitsHigh : 1.0f;
    Vector3 pos = ct->position() + ct->forward() * d;
    if (t->position() != pos)
        t->SetPosition(pos);
    if (t->rotation() != ct->rotation())
        t->SetRotation(ct->rotation());
    Vector3 sv(s, s, s);
    if (t->localScale() != sv)
        t->SetLocalScale(sv);
}

void Canvas::OnEnable() {
    UISystem::Current().AddCanvas(this);
}

// Leaving never creates the system (the world may be shutting down).
static void Leave(Canvas* c) {
    if (World* w = World::CurrentOrNull())
        if (auto* ui = w->FindSystem<UISystem>())
            ui->RemoveCanvas(c);
}
void Canvas::OnDisable() {
    Leave(this);
}
void Canvas::OnDestroy() {
    Leave(this);
}

}  // namespace engine
