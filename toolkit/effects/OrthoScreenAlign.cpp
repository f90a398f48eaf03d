/*
 * Finds where the side edge of the reference screen falls on the real one, converts that and the
 * real edge to world points, and moves the object by the difference in x. This happens in Start
 * alone, so later screen changes have no effect.
 */
#include "toolkit/effects/OrthoScreenAlign.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/Screen.h"

void OrthoScreenAlign::Start() {
    engine::Camera* cam = cameraToAlignTo.Get();
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // The sizes are divisors below; on failure the object stays where it was.
    if (!cam || w <= 0.0f || normalScreenWidth <= 0.0f || normalScreenHeight <= 0.0f) {
        engine::Debug::LogError("OrthoScreenAlign on " + gameObject()->name() +
                                ": needs a camera and non-zero screen sizes");
        return;
    }
    // Reference 1024 x 768 on a 1920 x 1080 screen gives 0.5625 / 0.75 = 0.75. For the right side
    // the reference edge is then 960 + 720 = 1680 and the real edge 1920, so the object moves
    // right by the world width of 240 pixels.
    const float ratio = (h / w) / (normalScreenHeight / normalScreenWidth);
    const float sign = align == AlignSide::Left ? -1.0f : 1.0f;
    const float referenceEdge = w / 2.0f + sign * (w / 2.0f * ratio);
    const float screenEdge = w / 2.0f + sign * w / 2.0f;
    const engine::Vector3 p1 = cam->ScreenToWorldPoint(engine::Vector3(referenceEdge, 0, 0));
    const engine::Vector3 p2 = cam->ScreenToWorldPoint(engine::Vector3(screenEdge, 0, 0));
    engine::Vector3 pos = transform()->position();
    pos.x = pos.x - p1.x + p2.x;
    transform()->SetPosition(pos);
    engine::GameObject* marker = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    marker->transform()->SetPosition(p1);
}
