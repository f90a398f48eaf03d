#pragma once
// Pictures drawn in code: shapes given as signed distance functions in a unit square
// (x right, y up, origin bottom left), painted with anti-aliased edges into RGBA pixels
// and turned into a texture. The build has no image files for its controls and menu;
// these are their pictures.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Texture2D;
class Transform;
}  // namespace engine

namespace content {

struct Shape {
    // Signed distance in unit-square units: negative inside.
    std::function<float(engine::Vector2)> distance;
    engine::Vector2 min{0, 0};  // bounds that hold every point inside
    engine::Vector2 max{1, 1};
};

Shape Circle(engine::Vector2 center, float radius);
Shape Ellipse(engine::Vector2 center, engine::Vector2 radii);
// A ring around `center`; the arc keeps only the part between two angles (degrees,
// counter-clockwise from +x).
Shape Ring(engine::Vector2 center, float radius, float width);
Shape Arc(engine::Vector2 center, float radius, float width, float fromDegrees, float toDegrees);
Shape RoundRect(engine::Vector2 center, engine::Vector2 halfSize, float cornerRadius);
// A thick line with round ends.
Shape Segment(engine::Vector2 a, engine::Vector2 b, float width);
// Any simple polygon, its corners in order (either winding).
Shape Polygon(std::vector<engine::Vector2> corners);
// A regular polygon with `sides` corners, the first at `rotationDegrees`.
Shape RegularPolygon(engine::Vector2 center, float radius, int sides, float rotationDegrees);
// The shape grown by `amount` on every side (an outline behind it).
Shape Grown(const Shape& shape, float amount);
// Points in both shapes.
Shape Intersection(const Shape& a, const Shape& b);

class PictureCanvas {
public:
    PictureCanvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Paints `color` over the pixels the shape covers (its edge anti-aliased).
    void Fill(const Shape& shape, const engine::Color& color);
    // A dark outline of `outline` units behind the shape, then the shape itself.
    void FillOutlined(const Shape& shape, const engine::Color& color, float outline,
                      const engine::Color& outlineColor = engine::Color(0.08f, 0.08f, 0.12f, 1));

    engine::Color Pixel(int x, int y) const;
    // Clamped, bilinear, with mipmaps; alpha 0 outside every shape.
    std::shared_ptr<engine::Texture2D> ToTexture(const std::string& name) const;

private:
    int width_;
    int height_;
    std::vector<engine::Color> pixels_;
};

// A quad showing `texture` (alpha blended), facing -Z, `size` wide and high, under `parent`.
engine::GameObject* PictureQuad(const std::string& name, std::shared_ptr<engine::Texture2D> texture,
                                engine::Transform* parent, const engine::Vector3& localPosition,
                                const engine::Vector2& size, int layer);

}  // namespace content
