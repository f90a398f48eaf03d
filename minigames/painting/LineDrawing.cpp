/*
 * Turns touch messages into paint requests on the Painting3D of the same object. Start puts a
 * writable copy of the source texture on the material and gives the untouched source to the
 * painting. OnTouch then moves the painting to the pointer and raises the drawing flag, Update
 * sends one request per frame while the flag is up, and a release anywhere lowers it.
 */
#include "minigames/painting/LineDrawing.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/scenery/HSBColorModel.h"
#include "minigames/painting/Painting3D.h"
#include "toolkit/input/InputDetectorBehaviour.h"

using engine::Color;
using engine::Vector3;

void LineDrawing::describe(engine::ClassBuilder<LineDrawing>& b) {
    b.Handler("OnTouch", &LineDrawing::OnTouch);
    b.Handler("OnTouchReleaseAnywhere", &LineDrawing::OnTouchReleaseAnywhere);
}

void LineDrawing::Start() {
    if (!rendererToUse)
        rendererToUse = GetComponent<engine::Renderer>();
    painting = GetComponent<Painting3D>();
    Painting3D* p = painting.Get();
    // Set before SetEnabled below, so that the painting already has the option when it is switched
    // on.
    if (p)
        p->enableRestoring = useRestoring;
    // Copying needs pixels the CPU can read; with an unreadable source the material keeps the
    // texture it has.
    if (texture && texture->isReadable()) {
        auto copy = engine::Texture2D::Create(texture->width(), texture->height(),
                                              engine::TextureFormat::RGBA32, false);
        copy->SetName(texture->name() + " (painted)");
        copy->SetPixels32(texture->GetPixels32());
        copy->Apply(false);
        if (engine::Renderer* r = rendererToUse.Get())
            r->material()->SetMainTexture(copy);
    }
    if (p) {
        p->SetEnabled(true);
        p->ImageAtTexel(texture, Vector3(0));
    }
    // The detector's own object is already its first listener: registering this object
    // again would deliver every touch twice and double the strokes.
    if (auto* detector = GetComponent<InputDetectorBehaviour>()) {
        bool listed = false;
        for (const auto& l : detector->listenerTable()) listed = listed || l.Get() == gameObject();
        if (!listed)
            detector->addExternalListener(gameObject());
    }
}

Vector3 LineDrawing::PointerWorldPoint() const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam)
        return Vector3(0);
    Vector3 screen = engine::Input::mousePosition();
    // Moves the point one unit away from the camera; at depth zero a perspective camera would map
    // all pointer positions to its own position.
    screen.z += 1.0f;
    return cam->ScreenToWorldPoint(screen);
}

void LineDrawing::OnTouch(const engine::Value&) {
    if (Painting3D* p = painting.Get())
        p->MoveTo(PointerWorldPoint());
    drawing = true;
}

void LineDrawing::OnTouchReleaseAnywhere(const engine::Value&) {
    drawing = false;
}

// Gives the hue before and after this frame's step, so one frame's end colour is the next frame's
// start and the stroke shows no seam. From 0.95 with timeAdd 0.1 the percentage reaches 1.05 and
// wraps to 0.05, which gives hues of 342 and 18 degrees.
void LineDrawing::GetRainbowColors(Color& a, Color& b, float timeAdd) {
    const float old = rainbowPercentage;
    rainbowPercentage = old + timeAdd;
    if (rainbowPercentage > 1.0f)
        rainbowPercentage = std::fmod(rainbowPercentage, 1.0f);
    // A long frame or a bad percentage must not throw out of the frame.
    auto hue = [](float v) { return std::isfinite(v) ? std::fmod(std::fabs(v), 1.0f) * 360.0f : 0.0f; };
    a = HSBColorModel::FromAhsb(255, hue(old), 1.0f, 0.5f);
    b = HSBColorModel::FromAhsb(255, hue(rainbowPercentage), 1.0f, 0.5f);
}

void LineDrawing::Update() {
    Painting3D* p = painting.Get();
    if (!drawing || !p)
        return;
    const Vector3 point = PointerWorldPoint();
    engine::Transform* target = drawingTransform.Get();
    switch (inputMode) {
        case InputMode::DrawImage:
        case InputMode::DrawImageAlpha:
            p->ImageAt(drawingImage, point, inputMode == InputMode::DrawImageAlpha, true);
            break;
        case InputMode::DrawLine:
            // With rayCastDrawing on, restore and plain lines follow the target transform instead
            // of the pointer, falling back to the pointer when there is no target; rainbow lines
            // stay with the pointer.
            if (drawMode == LineDrawMode::Restore) {
                p->RestoreLineTo(rayCastDrawing && target ? target->position() : point, true);
            } else if (drawMode == LineDrawMode::Rainbow) {
                Color a, b;
                GetRainbowColors(a, b, engine::Time::deltaTime());
                p->LineTo(point, a, b);
            } else {
                p->LineTo(rayCastDrawing && target ? target->position() : point);
            }
            break;
    }
}
