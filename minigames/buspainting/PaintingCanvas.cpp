/*
 * Turns finger movement into strokes on a copy of the poster texture and carries the result over
 * to a bus. OnTouch() anchors the stroke, Update() extends it each frame in the current mode, and
 * the release ends it; the first release, or long enough painting, announces the edit through
 * MarkEdited(). ResetCanvas() makes a new copy and allows that message again.
 * ShowPaintedTextureOn() reads the texture back from the material and keeps it in
 * customizedTexture for the controller.
 */
#include "minigames/buspainting/PaintingCanvas.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/scenery/BusFace.h"

using engine::Vector3;

namespace {

constexpr const char* kBusOutside = "3D_bus_outside";

engine::Renderer* OutsideRenderer(engine::Transform* busRoot) {
    if (!busRoot)
        return nullptr;
    engine::Transform* outside = busRoot->Find(kBusOutside);
    return outside ? outside->gameObject()->GetComponent<engine::Renderer>() : nullptr;
}

// The bus object that carries the body: the face sits somewhere inside it.
engine::Transform* BusRootOf(engine::Transform* t) {
    for (; t; t = t->parent())
        if (t->Find(kBusOutside))
            return t;
    return nullptr;
}

}  // namespace

void PaintingCanvas::describe(engine::ClassBuilder<PaintingCanvas>& b) {
    b.Handler("OnTouch", &PaintingCanvas::OnTouch);
    b.Handler("OnTouchReleaseAnywhere", &PaintingCanvas::OnTouchReleaseAnywhere);
}

void PaintingCanvas::Start() {
    StartCoroutine(StartRoutine());
}

engine::Routine PaintingCanvas::StartRoutine() {
    painting = GetComponent<Painting3D>();
    lineDrawing = GetComponent<LineDrawing>();
    ResetCanvas();
    mode = PaintingMode::erasing;
    co_await engine::EndOfFrame{};
    engine::GameObject* found = engine::GameObject::Find("3D_ani_bus");
    bus = found;
    if (!found) {
        engine::Debug::LogError("PaintingCanvas: no bus object \"3D_ani_bus\" in the scene");
        co_return;
    }
    if (engine::Renderer* r = OutsideRenderer(found->transform()))
        r->material()->SetTexture("_MainTex", CanvasTexture());
}

// Follows the material rather than customizedTexture, so it returns whatever the canvas shows at
// that moment, or null if the renderer or material is missing.
engine::Texture2DPtr PaintingCanvas::CanvasTexture() const {
    auto* r = GetComponent<engine::Renderer>();
    auto m = r ? r->sharedMaterial() : nullptr;
    return m ? m->mainTexture() : nullptr;
}

void PaintingCanvas::ResetCanvas() {
    if (!origTexture || !origTexture->isReadable()) {
        engine::Debug::LogError("PaintingCanvas: origTexture is missing or not readable");
        return;
    }
    // A new texture is made each time, which leaves origTexture's pixels as the source for the
    // next reset.
    customizedTexture = engine::Texture2D::Create(origTexture->width(), origTexture->height(),
                                                  engine::TextureFormat::ARGB32, false);
    customizedTexture->SetName("customizedTexture");
    customizedTexture->SetPixels32(origTexture->GetPixels32());
    customizedTexture->Apply(false);
    if (auto* r = GetComponent<engine::Renderer>())
        if (auto m = r->sharedMaterial())
            m->SetMainTexture(customizedTexture);
    isEdited = false;
    timePainting = 0.0f;
}

void PaintingCanvas::ChangePainting(engine::Texture2DPtr brush) {
    if (LineDrawing* ld = lineDrawing.Get())
        ld->drawingImage = brush;
    // brush is moved from here, so LineDrawing has to get its copy first.
    if (Painting3D* p = painting.Get())
        p->stamp = std::move(brush);
    mode = PaintingMode::painting;
}

void PaintingCanvas::ChangetoEraser(engine::Texture2DPtr brush) {
    // No stroke toward the world origin here: the next touch starts its own line.
    mode = PaintingMode::erasing;
    if (Painting3D* p = painting.Get())
        p->stamp = std::move(brush);
}

Vector3 PaintingCanvas::PointerWorldPoint() const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam)
        return Vector3(0);
    Vector3 screen = engine::Input::mousePosition();
    if (engine::Application::isMobilePlatform() && engine::Input::touchCount() > 0) {
        const engine::Vector2 p = engine::Input::GetTouch(0).position;
        screen = Vector3(p.x, p.y, 0);
    }
    // z is the depth in front of the camera: a touch's 0 becomes 1, so the point lies one unit
    // away.
    screen.z += 1.0f;
    return cam->ScreenToWorldPoint(screen);
}

void PaintingCanvas::OnTouch(const engine::Value&) {
    if (Painting3D* p = painting.Get())
        p->MoveTo(PointerWorldPoint());
    touching = true;
}

void PaintingCanvas::MarkEdited() {
    if (isEdited)
        return;
    isEdited = true;
    DispatchMessage("OnCanvasEdited");
}

// Releases of touches that began elsewhere arrive here too, and touching filters them out. A
// single tap is enough to count as an edit, even while erasing.
void PaintingCanvas::OnTouchReleaseAnywhere(const engine::Value&) {
    if (!touching)
        return;
    touching = false;
    MarkEdited();
}

void PaintingCanvas::Update() {
    Painting3D* p = painting.Get();
    if (!touching || !p)
        return;
    const Vector3 point = PointerWorldPoint();
    if (mode == PaintingMode::erasing) {
        p->RestoreLineTo(point);
        return;
    }
    p->LineTo(point);
    if (!isEdited) {
        timePainting += engine::Time::deltaTime();
        // A first stroke held past 2 seconds counts without waiting for the release. The test is
        // strict: with frames of 0.5 s the sum is 2.0 on the fourth frame, and the message goes
        // out on the fifth, at 2.5.
        if (timePainting > SPAWN_PAINTING_TIME)
            MarkEdited();
    }
}

void PaintingCanvas::ShowPaintedTextureOn(BusFace* face, const Vector3& position) {
    // Done before the picture is fetched, so the bus and customizedTexture get it with origLineup
    // stamped in.
    if (Painting3D* p = painting.Get(); p && origLineup)
        p->ImageAtTexel(origLineup, Vector3(0));
    engine::Transform* root = face ? BusRootOf(face->transform()) : nullptr;
    // The bus found by name in StartRoutine() serves when no face is given or the face has no bus
    // body above it.
    if (!root && bus)
        root = bus->transform();
    const engine::Texture2DPtr picture = CanvasTexture();
    if (engine::Renderer* r = OutsideRenderer(root))
        r->material()->SetMainTexture(picture);
    if (root)
        root->SetPosition(position);
    if (face)
        face->Show();
    customizedTexture = picture;
}
