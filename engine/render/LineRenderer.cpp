/*
 * Stores the line's points and derives world positions and bounds from them. Points are kept as
 * given; useWorldSpace decides at read time whether the transform is applied, so switching it
 * reinterprets the stored points.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // Growing adds points at the origin, shrinking drops the tail, and a negative count empties
    // the line.
    positions_.resize(static_cast<size_t>(std::max(0, count)), Vector3(0));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) + " out of bounds (" +
                        std::to_string(positionCount()) + " positions)");
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        return Vector3(0);
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::vector<Vector3> positions) {
    positions_ = std::move(positions);
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace || !transform())
        return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    for (auto& p : positions_) out.push_back(transform()->TransformPoint(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty())
        return Renderer::bounds();
    const Transform* t = useWorldSpace ? nullptr : transform();
    auto world = [t](const Vector3& p) { return t ? t->TransformPoint(p) : p; };
    float halfWidth = std::max(startWidth, endWidth) * 0.5f;
    // Starts from the first point, so the world origin is not pulled into the box.
    Bounds b(world(positions_[0]), Vector3(0));
    for (auto& p : positions_) b.Encapsulate(world(p));
    // Padding goes on every axis: widths 0.2 and 0.6 add 0.3 each way.
    b.extents += Vector3(halfWidth);
    return b;
}

}  // namespace engine
