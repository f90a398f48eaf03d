/*
 * Paints shapes into an array of RGBA pixels by asking, for each pixel near a shape, how far its
 * centre lies from the shape's edge. The shape functions each pack a distance function, negative
 * inside, with a box that limits which pixels are visited; Grown and Intersection build new shapes
 * out of existing ones. PictureCanvas turns distance into coverage and blends the colour over what
 * is already there, so the order of the Fill calls is the stacking order. When the drawing is
 * done, ToTexture copies the pixels into a texture, and PictureQuad puts such a texture on a quad
 * in the scene.
 */
#include "content/pictures/PictureCanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"

namespace content {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265358979f;

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Projects p onto the line through a and b and clamps the result to the segment, so points beyond
// an end measure to that end. For a = (0, 0), b = (1, 0) and p = (0.5, 0.3), t is 0.5 and the
// distance 0.3. If a equals b, t stays 0 and no division takes place.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return Length(p - (a + ab * t));
}

// The box must hold the whole shape: Fill doesn't look beyond it apart from a small margin, so a
// box that is too tight crops the picture. One that is too large just costs time.
Shape Bounded(std::function<float(Vector2)> d, Vector2 lo, Vector2 hi) {
    return Shape{std::move(d), lo, hi};
}

}  // namespace

Shape Circle(Vector2 center, float radius) {
    return Bounded([=](Vector2 p) { return Length(p - center) - radius; }, center - Vector2(radius, radius),
                   center + Vector2(radius, radius));
}

Shape Ellipse(Vector2 center, Vector2 radii) {
    // Distance in the squashed space times the smaller radius: close enough for edges.
    const float k = std::min(radii.x, radii.y);
    // The edge itself is exact, but distances along the longer axis come out short. With radii
    // 0.09 and 0.07, a point 0.18 out on the x axis gives (2 - 1) * 0.07 = 0.07 instead of 0.09,
    // so Grown widens an ellipse unevenly. Both radii must be above zero.
    return Bounded(
        [=](Vector2 p) {
            const Vector2 q((p.x - center.x) / radii.x, (p.y - center.y) / radii.y);
            return (Length(q) - 1.0f) * k;
        },
        center - radii, center + radii);
}

// `radius` runs to the middle of the band: radius 0.43 with width 0.12 covers 0.37 to 0.49.
Shape Ring(Vector2 center, float radius, float width) {
    const float h = width * 0.5f;
    return Bounded([=](Vector2 p) { return std::fabs(Length(p - center) - radius) - h; },
                   center - Vector2(radius + h, radius + h), center + Vector2(radius + h, radius + h));
}

// `toDegrees` must not be below `fromDegrees`; otherwise just the two end dots remain. The box is
// the full ring's, larger than needed but simple.
Shape Arc(Vector2 center, float radius, float width, float fromDegrees, float toDegrees) {
    const float h = width * 0.5f;
    const float a0 = fromDegrees * kPi / 180.0f;
    const float a1 = toDegrees * kPi / 180.0f;
    const Vector2 e0 = center + Vector2(std::cos(a0), std::sin(a0)) * radius;
    const Vector2 e1 = center + Vector2(std::cos(a1), std::sin(a1)) * radius;
    return Bounded(
        [=](Vector2 p) {
            const Vector2 d = p - center;
            // atan2 answers within -180 to 180 degrees, so the angle is shifted by whole turns
            // until it starts from a0. For an arc from 200 to 250, a point at -150 becomes 210 and
            // counts as on the arc.
            float a = std::atan2(d.y, d.x);
            while (a < a0) a += 2 * kPi;
            while (a > a0 + 2 * kPi) a -= 2 * kPi;
            if (a <= a1)
                return std::fabs(Length(d) - radius) - h;
            return std::min(Length(p - e0), Length(p - e1)) - h;  // round ends
        },
        center - Vector2(radius + h, radius + h), center + Vector2(radius + h, radius + h));
}

Shape RoundRect(Vector2 center, Vector2 halfSize, float cornerRadius) {
    // A radius above half the shorter side would turn the inner box inside out, so it is cut to
    // fit; at that limit the ends are fully round.
    const float r = std::min({cornerRadius, halfSize.x, halfSize.y});
    return Bounded(
        [=](Vector2 p) {
            // q is measured from the inner box whose corners are the centres of the rounding. With
            // half size (0.26, 0.07) and r = 0.03, the middle of the right side gives q = (0.03,
            // -0.04), so 0.03 + 0 - 0.03 = 0, exactly on the edge. Inside the inner box the second
            // term supplies the negative depth.
            const Vector2 q(std::fabs(p.x - center.x) - halfSize.x + r,
                            std::fabs(p.y - center.y) - halfSize.y + r);
            const Vector2 outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
            return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
        },
        center - halfSize, center + halfSize);
}

Shape Segment(Vector2 a, Vector2 b, float width) {
    const float h = width * 0.5f;
    return Bounded([=](Vector2 p) { return SegmentDistance(p, a, b) - h; },
                   Vector2(std::min(a.x, b.x) - h, std::min(a.y, b.y) - h),
                   Vector2(std::max(a.x, b.x) + h, std::max(a.y, b.y) + h));
}

Shape Polygon(std::vector<Vector2> corners) {
    // Starts inside out, so that the first corner sets both ends of the box. It is worked out
    // before the corners are moved into the function below.
    Vector2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
    for (const Vector2& c : corners) {
        lo = Vector2(std::min(lo.x, c.x), std::min(lo.y, c.y));
        hi = Vector2(std::max(hi.x, c.x), std::max(hi.y, c.y));
    }
    return Bounded(
        [corners = std::move(corners)](Vector2 p) {
            // Takes the distance to the nearest edge, then fixes its sign by counting the edges
            // that a ray towards +x crosses: an odd count means inside. This also holds for
            // concave outlines.
            float d = 1e9f;
            bool inside = false;
            const size_t n = corners.size();
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const Vector2 a = corners[i], b = corners[j];
                d = std::min(d, SegmentDistance(p, a, b));
                // The strict test on one side counts a corner shared by two edges once, and it
                // skips level edges, so the division never meets b.y equal to a.y.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
            return inside ? -d : d;
        },
        lo, hi);
}

Shape RegularPolygon(Vector2 center, float radius, int sides, float rotationDegrees) {
    std::vector<Vector2> corners;
    for (int i = 0; i < sides; ++i) {
        const float a =
            (rotationDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * kPi / 180.0f;
        corners.push_back(center + Vector2(std::cos(a), std::sin(a)) * radius);
    }
    return Polygon(std::move(corners));
}

// Taking `amount` off the distance moves the edge outwards, which rounds the outer corners of a
// polygon. The distance function is copied, so the result doesn't depend on `shape` staying alive.
Shape Grown(const Shape& shape, float amount) {
    auto d = shape.distance;
    return Bounded([d, amount](Vector2 p) { return d(p) - amount; }, shape.min - Vector2(amount, amount),
                   shape.max + Vector2(amount, amount));
}

// The larger distance is negative just where both are. The box is the overlap of the two boxes.
Shape Intersection(const Shape& a, const Shape& b) {
    auto da = a.distance;
    auto db = b.distance;
    return Bounded([da, db](Vector2 p) { return std::max(da(p), db(p)); },
                   Vector2(std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)),
                   Vector2(std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)));
}

// Sizes below 1 become 1, so there is at least one pixel. `pixels_` is sized from the two members,
// which must stay declared before it.
PictureCanvas::PictureCanvas(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color(0, 0, 0, 0)) {}

void PictureCanvas::Fill(const Shape& shape, const Color& color) {
    if (!shape.distance)
        return;
    // One unit is the canvas's smaller side; edges blend over about one pixel.
    const float unit = static_cast<float>(std::min(width_, height_));
    const float sx = unit, sy = unit;
    // Two pixels of margin leave room for the soft edge outside the box; the limits then keep the
    // loops on the canvas, so shapes may hang over its border.
    const int x0 = std::max(0, static_cast<int>(std::floor(shape.min.x * sx)) - 2);
    const int y0 = std::max(0, static_cast<int>(std::floor(shape.min.y * sy)) - 2);
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(shape.max.x * sx)) + 2);
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(shape.max.y * sy)) + 2);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vector2 p((static_cast<float>(x) + 0.5f) / sx, (static_cast<float>(y) + 0.5f) / sy);
            // Distance in pixels becomes coverage: 0.5 on the edge, 1 from half a pixel inside, 0
            // from half a pixel outside. With a unit of 128, a distance of 0.002 gives 0.5 - 0.256
            // = 0.244.
            const float coverage = std::clamp(0.5f - shape.distance(p) * unit, 0.0f, 1.0f);
            if (coverage <= 0.0f)
                continue;
            Color& dst =
                pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
            // Colours are stored without alpha multiplied in, so the blended sum is divided by the
            // new alpha. Over an empty pixel this yields the pure colour with alpha a, without a
            // dark fringe.
            const float a = color.a * coverage;
            const float outA = a + dst.a * (1.0f - a);
            // Keeps a fully transparent colour on an empty pixel from dividing by zero.
            if (outA <= 0.0f)
                continue;
            dst.r = (color.r * a + dst.r * dst.a * (1.0f - a)) / outA;
            dst.g = (color.g * a + dst.g * dst.a * (1.0f - a)) / outA;
            dst.b = (color.b * a + dst.b * dst.a * (1.0f - a)) / outA;
            // Alpha is written last because the three lines above still need the old value.
            dst.a = outA;
        }
    }
}

void PictureCanvas::FillOutlined(const Shape& shape, const Color& color, float outline,
                                 const Color& outlineColor) {
    // The outline is the whole grown shape, not a band, so a translucent `color` would let it show
    // through.
    Fill(Grown(shape, outline), outlineColor);
    Fill(shape, color);
}

// Outside the canvas the answer is transparent black rather than an error.
Color PictureCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return Color(0, 0, 0, 0);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

std::shared_ptr<engine::Texture2D> PictureCanvas::ToTexture(const std::string& name) const {
    auto texture = engine::Texture2D::Create(width_, height_);
    texture->SetName(name);
    // Clamping stops the bilinear filter from mixing in the opposite border at the picture's
    // edges.
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    texture->filterMode = engine::FilterMode::Bilinear;
    texture->SetPixels(pixels_);
    texture->Apply();
    return texture;
}

engine::GameObject* PictureQuad(const std::string& name, std::shared_ptr<engine::Texture2D> texture,
                                engine::Transform* parent, const engine::Vector3& localPosition,
                                const Vector2& size, int layer) {
    // The quad gets a material of its own, while the texture may be shared with other quads.
    auto material = engine::Material::Create("Unlit/Transparent");
    material->SetMainTexture(std::move(texture));
    engine::GameObject* o = engine::CreatePrimitive(engine::PrimitiveType::Quad, material, name);
    o->SetLayer(layer);
    o->transform()->SetParent(parent, false);
    o->transform()->SetLocalPosition(localPosition);
    o->transform()->SetLocalScale(engine::Vector3(size.x, size.y, 1));
    return o;
}

}  // namespace content
