#pragma once
// A line through points, drawn as a camera-facing strip whose width and colour run
// from the start values to the end values along the points.
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class LineTextureMode { Stretch, Tile };

class LineRenderer : public Renderer {
public:
    LineRenderer() : Renderer(Kind::Line) {}

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points are at the origin; fewer points drop the last ones.
    void SetPositionCount(int count);
    void SetVertexCount(int count) { SetPositionCount(count); }
    // Out of range: an error line and no change.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions);
    const std::vector<Vector3>& positions() const { return positions_; }
    // The points in world space (through the transform unless useWorldSpace).
    std::vector<Vector3> WorldPositions() const;

    bool useWorldSpace = true;
    Color startColor = Color::white();
    Color endColor = Color::white();
    float startWidth = 1;
    float endWidth = 1;
    void SetColors(const Color& start, const Color& end) {
        startColor = start;
        endColor = end;
    }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    LineTextureMode textureMode = LineTextureMode::Stretch;
    // Multiplies the strip's texture coordinates (u along the line, v across).
    Vector2 textureScale{1, 1};

    Bounds bounds() const override;

private:
    std::vector<Vector3> positions_{Vector3(0, 0, 0), Vector3(0, 0, 1)};
};

}  // namespace engine
