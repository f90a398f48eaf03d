#pragma once
// Lets the pointer (first touch, else the left mouse button) pick its object up by
// its renderer's bounds and move it over the horizontal plane at its height.
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace content {

class DragMe : public engine::Behaviour {
public:
    void Update() override;
    bool dragging() const { return dragging_; }

private:
    std::optional<engine::Vector3> PlanePoint(const engine::Vector2& screen) const;
    bool Hits(const engine::Vector2& screen) const;

    bool dragging_ = false;
    engine::Vector3 grabOffset_{0};
};

}  // namespace content
