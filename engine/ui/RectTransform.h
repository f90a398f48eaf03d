#pragma once
// A rectangle laid out in its parent's rectangle, beside the object's Transform.
//
// The rectangle: anchors (fractions of the parent's rectangle) give a reference
// area; its size is that area's size plus sizeDelta; the pivot point (fractions of
// the own rectangle) sits at the anchors' reference point plus anchoredPosition, and
// that point is the Transform's local x and y (z stays the Transform's). rect() is
// the rectangle in the object's local space, relative to the pivot.
//
// The Transform and this component stay in step both ways: moving the Transform
// (tweens, SetParent...) moves anchoredPosition; changing anchors, pivot, size or
// the parent's rectangle moves the Transform so that anchoredPosition holds. A root
// canvas in screen space drives its own rectangle (the screen) and pose.
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(const Vector2& v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& v);
    // Corners of the rectangle relative to the anchors (offsetMin: lower left).
    Vector2 offsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void SetOffsetMax(const Vector2& v);

    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(std::array<Vector3, 4>& corners) const;
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to that edge of the parent, inset from it, with that size along the axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent's rectangle (an empty one at the origin without a parent rectangle).
    Rect parentRect() const;
    // Brings the Transform in step now (the UI does it before it reads poses).
    void Sync() const;

    void Awake() override;

private:
    friend class Canvas;
    Vector2 ReferencePoint() const;
    bool DrivenByCanvas() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    // The pivot position relative to the reference point, and what was last written
    // to the Transform (to tell our writes from other people's moves, which are taken
    // relative to the current layout).
    mutable Vector2 anchored_{0, 0};
    mutable Vector2 written_{0, 0};
    mutable bool synced_ = false;
};

}  // namespace engine
