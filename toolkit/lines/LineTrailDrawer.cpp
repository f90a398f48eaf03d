/*
 * Samples lineInput at real-time intervals, collects the points and shows them through a line
 * renderer on a separate object. Update filters the samples and hands them to AddPoint, which
 * creates the line at the second point and redraws it. Since the line lives on an object of its
 * own, DestroyLine has to remove it when the trail is cleared, replaced or destroyed.
 */
#include "toolkit/lines/LineTrailDrawer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using engine::Vector3;

void LineTrailDrawer::Update() {
    if (!drawing)
        return;
    const float now = engine::Time::realtimeSinceStartup();
    // With the interval at 0.1, after a sample at 2.00 a frame at 2.05 waits and one at 2.12
    // samples; the next wait counts from 2.12.
    if (!(now - lastDrawTime > drawInterval))
        return;
    if (!lineInput) {
        // Sampling without a source would call an empty callback: stop instead.
        if (!loggedNoInput_)
            engine::Debug::LogError("LineTrailDrawer on " + gameObject()->name() +
                                    " is drawing without lineInput");
        loggedNoInput_ = true;
        drawing = false;
        return;
    }
    // Set before the distance test, so a point rejected as too close still uses up the interval.
    lastDrawTime = now;
    Vector3 p = lineInput();
    // Depth comes from the drawer's own object, which keeps sampled points in one plane whatever z
    // the input returns.
    p.z = transform()->position().z;
    if (!points.empty() && glm::distance(p, points.back()) < minDrawDistance)
        return;
    AddPoint(p);
}

void LineTrailDrawer::AddPoint(const Vector3& point) {
    points.push_back(point);
    // A line made by SetPoints over fewer than two points is reused, not leaked.
    if (points.size() == 2 && !lineGraphic)
        CreateLine(points);
    if (points.size() > 1)
        DrawPoints(points);
}

void LineTrailDrawer::DrawPoints(const std::vector<Vector3>& list) {
    engine::LineRenderer* line = lineGraphic.Get();
    if (points.size() <= 1 || !line)
        return;
    line->SetPositions(list);
    line->SetColors(color, color);
    line->textureScale = engine::Vector2(1, 1);
    line->SetEnabled(true);
}

void LineTrailDrawer::SetPoints(const std::vector<Vector3>& list) {
    points = list;
    DestroyLine();
    CreateLine(points);
}

void LineTrailDrawer::SetColor(const engine::Color& newColor) {
    color = newColor;
    DrawPoints(points);
}

void LineTrailDrawer::Clear() {
    DestroyLine();
    // The drawing flag is left alone, so a running trail starts afresh with its next sample.
    points.clear();
}

void LineTrailDrawer::OnDestroy() {
    DestroyLine();
}

void LineTrailDrawer::CreateLine(const std::vector<Vector3>& linePoints) {
    engine::GameObject* go = engine::GameObject::Create("");
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->useWorldSpace = true;
    line->SetPositions(linePoints);
    line->SetWidth(lineWidth, lineWidth);
    line->SetColors(color, color);
    if (material)
        line->SetSharedMaterial(material);
    line->SetEnabled(false);  // drawn by the next DrawPoints
    lineGraphic = line;
}

void LineTrailDrawer::DestroyLine() {
    if (engine::LineRenderer* line = lineGraphic.Get())
        engine::Destroy(line->gameObject());
    lineGraphic = nullptr;
}
