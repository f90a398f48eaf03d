/*
 * Computes rectangles from anchors and keeps the Transform's local x and y in step with the
 * anchored position. Nothing is cached but the last position written: sizes are worked out up the
 * parent chain on each call, and Sync compares that written position with the Transform to tell
 * which side moved. Setters and position getters therefore pass through Sync, which may write to
 * the Transform even from a const method.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Awake() {
    Sync();
}

// Nested canvases and world-space root canvases are not driven; they follow the ordinary anchor
// layout.
bool RectTransform::DrivenByCanvas() const {
    Canvas* c = GetComponent<Canvas>();
    return c && c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace;
}

// Only the direct parent counts. With a plain Transform in between, the anchors add nothing and
// the size is sizeDelta alone.
Rect RectTransform::parentRect() const {
    Transform* t = transform();
    Transform* p = t ? t->parent() : nullptr;
    RectTransform* pr = p ? p->GetComponent<RectTransform>() : nullptr;
    return pr ? pr->rect() : Rect{};
}

Rect RectTransform::rect() const {
    Vector2 size;
    if (DrivenByCanvas()) {
        size = GetComponent<Canvas>()->canvasSize();
    } else {
        Rect p = parentRect();
        size = Vector2(p.width, p.height) * (anchorMax_ - anchorMin_) + sizeDelta_;
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The point between the two anchors at the pivot's fraction, in the parent's local space. For a
// parent spanning x -200 to 200, anchors 0 and 0.5 give -200 and 0, so pivot 0.5 yields -100.
Vector2 RectTransform::ReferencePoint() const {
    Rect p = parentRect();
    Vector2 origin(p.x, p.y), size(p.width, p.height);
    Vector2 lo = origin + size * anchorMin_, hi = origin + size * anchorMax_;
    return lo + (hi - lo) * pivot_;
}

void RectTransform::Sync() const {
    Transform* t = transform();
    if (!t)
        return;
    // The canvas sets this pose, so the anchored position is neither read from the Transform nor
    // applied to it.
    if (DrivenByCanvas()) {
        GetComponent<Canvas>()->UpdatePose();
        return;
    }
    Vector2 ref = ReferencePoint();
    Vector3 lp = t->localPosition();
    Vector2 current(lp.x, lp.y);
    // Someone else moved the Transform since our last write: take their position.
    if (!synced_ || current != written_)
        anchored_ = current - ref;
    // After an outside move this equals the current position and nothing is written. After a
    // layout change it differs, and the Transform follows.
    Vector2 want = ref + anchored_;
    if (want != current)
        t->SetLocalPosition({want.x, want.y, lp.z});
    written_ = want;
    synced_ = true;
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    // The first Sync takes in outside moves under the old layout; the second applies the new one.
    // Without the first, a pending move would be measured from the new reference point. With
    // anchored x 30, a reference going from 0 to -100 moves the Transform from 30 to -70.
    Sync();
    anchorMin_ = v;
    Sync();
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    Sync();
    anchorMax_ = v;
    Sync();
}
void RectTransform::SetPivot(const Vector2& v) {
    Sync();
    pivot_ = v;
    Sync();
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    Sync();
    sizeDelta_ = v;
    Sync();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    Sync();
    anchored_ = v;
    Sync();
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, transform() ? transform()->localPosition().z : 0.0f};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    SetAnchoredPosition({v.x, v.y});
    // Sync leaves z alone, so it is written here, with the x and y just synced so that this does
    // not count as an outside move.
    if (Transform* t = transform()) {
        Vector3 lp = t->localPosition();
        t->SetLocalPosition({lp.x, lp.y, v.z});
    }
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vector2(1, 1) - pivot_);
}

void RectTransform::SetOffsetMin(const Vector2& v) {
    // Moves the lower left corner while the upper right stays. With size delta 100, pivot 0.5 and
    // position 0, going from -50 to -30 gives size delta 80 and position 10, so offsetMax is still
    // 50. offsetMin() has already synced anchored_.
    Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    SetAnchoredPosition(anchored_ + offset * (Vector2(1, 1) - pivot_));
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    SetAnchoredPosition(anchored_ + offset * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int a = static_cast<int>(axis);
    Rect p = parentRect();
    Vector2 parentSize(p.width, p.height);
    Vector2 sd = sizeDelta_;
    // The anchors already supply part of the size: for 300 in a parent of 400 with anchors 0 and
    // 1, sizeDelta becomes -100.
    sd[a] = size - parentSize[a] * (anchorMax_[a] - anchorMin_[a]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    Sync();
    anchorMin_[axis] = anchorMax_[axis] = end ? 1.0f : 0.0f;
    sizeDelta_[axis] = size;
    Vector2 a = anchored_;
    // The pivot's distance from the edge, negative when measured back from the right or top: inset
    // 10, size 50 and pivot 0.5 give -35 there and 35 at the left or bottom.
    a[axis] = end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
    anchored_ = a;
    Sync();
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& c) const {
    Rect r = rect();
    c = {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
         Vector3(r.xMax(), r.yMin(), 0)};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& c) const {
    // Poses up the hierarchy may be stale (a canvas follows the screen and its camera).
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* rt = t->GetComponent<RectTransform>())
            rt->Sync();
    GetLocalCorners(c);
    if (Transform* t = transform())
        for (auto& p : c) p = t->TransformPoint(p);
}

}  // namespace engine
