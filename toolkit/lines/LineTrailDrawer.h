#pragma once
// Keeps a line through points sampled over real time from lineInput, so that the
// trail goes on while the game is paused by its time scale.
#include <functional>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

// The next input point of a trail.
using GetLineInput = std::function<engine::Vector3()>;

class LineTrailDrawer : public engine::Behaviour {
public:
    GetLineInput lineInput;
    float lineWidth = 15;       // in the line's own width unit
    float drawInterval = 0.1f;  // seconds of real time between samples
    engine::MaterialPtr material;
    bool drawing = false;
    float lastDrawTime = 0;
    std::vector<engine::Vector3> points;
    // On its own root object named "", in world space; made once the trail has two points.
    engine::Ref<engine::LineRenderer> lineGraphic;
    float minDrawDistance = 0.01f;
    engine::Color color = engine::Color::white();

    void StartDrawing() { drawing = true; }
    void StopDrawing() { drawing = false; }
    bool IsDrawing() const { return drawing; }

    void AddPoint(const engine::Vector3& point);
    void DrawPoints(const std::vector<engine::Vector3>& list);
    // The trail becomes a copy of list; a new, not yet drawn line replaces the old one.
    void SetPoints(const std::vector<engine::Vector3>& list);
    std::vector<engine::Vector3> GetPoints() const { return points; }
    void SetColor(const engine::Color& newColor);
    void Clear();

    void Update() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<LineTrailDrawer>&) {}

private:
    void CreateLine(const std::vector<engine::Vector3>& linePoints);
    void DestroyLine();
    bool loggedNoInput_ = false;
};
