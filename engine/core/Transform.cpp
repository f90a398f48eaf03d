/*
 * Stores each pose as local position, rotation and scale, and derives world values by walking up
 * the parent links. Setters that take world values convert them through the parent and store the
 * local result. Changes of pose or parent end in MarkChanged, which raises the stamps and versions
 * that caches compare and marks the subtree's matrices stale until they are next asked for.
 * SetParent also brings child lists, activation, scene handles and destroy marks in line with the
 * new parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateStamp.h"
#include "engine/core/WorldImpl.h"

namespace engine {
namespace {

// Shared by all transforms, so a later change has a higher stamp than an earlier one, whichever
// transform it was on.
uint64_t g_stampCounter = 0;

uint64_t NextStamp() {
    return ++g_stampCounter;
}

// An axis with zero scale cannot be undone, so it gives 0 instead of infinity or NaN: (6, 6, 6) by
// (2, 0, 3) is (3, 0, 2).
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    return {b.x != 0 ? a.x / b.x : 0.0f, b.y != 0 ? a.y / b.y : 0.0f, b.z != 0 ? a.z / b.z : 0.0f};
}

}  // namespace

uint64_t Transform::anyChangeStamp() {
    return g_stampCounter;
}

void Transform::MarkChanged() {
    stamp_ = NextStamp();
    hasChanged = true;
    // The whole subtree's world poses moved: their cached matrices go stale.
    struct Walk {
        static void Mark(Transform* t) {
            t->hasChanged = true;
            // Descendants need the flag too, because localToWorldMatrix trusts a clean one without
            // asking its parents.
            t->worldDirty_ = true;
            ++t->worldVersion_;
            ++t->subtreeVersion_;
            for (Transform* c : t->children_) Mark(c);
        }
    };
    Walk::Mark(this);
    // Ancestors did not move themselves, so their subtree version rises but not their world
    // version.
    for (Transform* p = parent_; p; p = p->parent_) ++p->subtreeVersion_;
}

// The newest stamp on the path to the root: with 5 here and 9 on the parent it is 9. A move to a
// parent stamped 3 still raises it, since SetParent gives this transform a fresh stamp.
uint64_t Transform::changeStamp() const {
    uint64_t s = stamp_;
    for (const Transform* p = parent_; p; p = p->parent_) s = std::max(s, p->stamp_);
    return s;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    // A cycle would make the walks up the parents endless. IsChildOf counts the transform itself,
    // so parenting it to itself is refused here too.
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("SetParent: " + ToString() + " cannot become a child of its own descendant " +
                        parent->ToString());
        return;
    }
    GameObject* go = gameObject();
    // Activation and world pose are read while the old parent is still linked, because both depend
    // on it.
    bool wasActive = go->activeInHierarchy();
    detail::BumpStateStamp();  // owners of colliders and scales may change
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    if (parent_) {
        std::erase(parent_->children_, this);
        // The old ancestors lose this subtree, and MarkChanged below reaches only the new ones.
        for (Transform* p = parent_; p; p = p->parent_) ++p->subtreeVersion_;
    }
    parent_ = parent;
    go->RefreshActiveInHierarchy();
    if (parent_) {
        parent_->children_.push_back(this);
        // A child lives in its root's scene.
        std::vector<GameObject*> subtree;
        detail::CollectHierarchy(go, true, subtree);
        for (GameObject* o : subtree) o->sceneHandle_ = parent_->gameObject()->sceneHandle_;
    }
    // When false, the local pose stays as it was and now counts from the new parent.
    if (worldPositionStays) {
        if (parent_) {
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
            // World x 10 under an unrotated root at x 4 with scale 2 becomes local x 3.
            localPosition_ = parent_->InverseTransformPoint(worldPos);
            localScale_ = SafeDivide(worldScale, parent_->lossyScale());
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    MarkChanged();
    if (go->IsDestroying() || (parent_ && parent_->gameObject()->IsDestroying())) {
        if (World::Impl* w = CurrentImplOrNull())
            w->RefreshDestroyMarks(go);
    }
    // Comes last, so whatever reacts to the switch finds links, scene and pose already updated.
    if (go->activeInHierarchy() != wasActive) {
        if (World::Impl* w = CurrentImplOrNull())
            w->HierarchyActivationChanged(go, wasActive);
    }
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return children_[index];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Roots: their place among the roots of their scene.
        auto roots = gameObject()->scene().GetRootGameObjects();
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_)
        return;
    auto& v = parent_->children_;
    std::erase(v, this);
    // Clamped after the removal, when the size is the last valid place to insert. SetAsLastSibling
    // among 3 children passes 3, which becomes 2.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}
void Transform::SetAsLastSibling() {
    if (parent_)
        SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other)
            return true;
    return false;
}

// Goes down one path part at a time and takes the first child with that name. A missing part gives
// nullptr, without trying another sibling of the same name higher up. An empty path gives this
// transform.
Transform* Transform::Find(const std::string& path) const {
    const Transform* t = this;
    size_t start = 0;
    while (t) {
        size_t slash = path.find('/', start);
        // A view, not a copy: animation poses look paths up every frame.
        std::string_view part = std::string_view(path).substr(
            start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        if (part.empty()) {
            next = t;  // "a//b" and a trailing slash stay where they are
        } else {
            for (Transform* c : t->children_)
                if (c->gameObject()->name() == part) {
                    next = c;
                    break;
                }
        }
        t = next;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return const_cast<Transform*>(t);
}

void Transform::DetachChildren() {
    // A copy, since SetParent removes each child from children_ during the loop.
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkChanged();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalized so that rounding does not build up when Rotate multiplies onto the stored value
    // again and again.
    localRotation_ = glm::normalize(q);
    MarkChanged();
}
void Transform::SetLocalScale(const Vector3& s) {
    // Collider shapes of the subtree rebuild on a new scale; the same one again (a clamped
    // clip writes its last key every frame) must not make every table that keys on the
    // state stamp start over.
    if (!(s == localScale_))
        detail::BumpStateStamp();
    localScale_ = s;
    MarkChanged();
}
Vector3 Transform::localEulerAngles() const {
    return Quat::EulerAngles(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(Quat::Euler(degrees));
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkChanged();
}
Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    // Ancestors multiply on the left, so the child's own turn applies first.
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}
void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    MarkChanged();
}
Vector3 Transform::eulerAngles() const {
    return Quat::EulerAngles(rotation());
}
void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Quat::Euler(degrees));
}
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Per-axis products that leave rotation out; skew from uneven scale above a rotated child
    // shows only in localToWorldMatrix.
    for (const Transform* t = parent_; t; t = t->parent_) s = Vec3::Scale(t->localScale_, s);
    return s;
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::forward() const {
    return rotation() * Vec3::forward;
}
Vector3 Transform::right() const {
    return rotation() * Vec3::right;
}
Vector3 Transform::up() const {
    return rotation() * Vec3::up;
}
void Transform::SetForward(const Vector3& f) {
    SetRotation(Quat::LookRotation(f, Vec3::up));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    // Cached until a change of this transform or an ancestor marks it (MarkChanged).
    if (worldDirty_) {
        Matrix4x4 m = Mat4::TRS(localPosition_, localRotation_, localScale_);
        worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * m : m;
        worldDirty_ = false;
    }
    return worldMatrix_;
}
Matrix4x4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Scale, then rotation, then offset, and on to the parent: x 3 with scale 2 at x 4 gives 10.
    Vector3 local = localRotation_ * Vec3::Scale(localScale_, p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // The parents are undone first, then offset, rotation and scale, the reverse of
    // TransformPoint.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return SafeDivide(glm::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 local = localRotation_ * Vec3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return SafeDivide(glm::inverse(localRotation_) * inParent, localScale_);
}

// In Self space the offset is turned by the rotation but not scaled, so 1 unit stays 1 world unit
// under any scale.
void Transform::Translate(const Vector3& translation, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(position() + translation);
    else
        SetPosition(position() + TransformDirection(translation));
}

void Transform::Translate(const Vector3& translation, const Transform* relativeTo) {
    if (relativeTo)
        SetPosition(position() + relativeTo->TransformDirection(translation));
    else
        SetPosition(position() + translation);
}

// Self multiplies on the right and turns about the transform's own axes; World multiplies on the
// left and turns about the world's.
void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion q = Quat::Euler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * Quat::AngleAxis(degrees, axis));
    else
        SetRotation(Quat::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    Vector3 p = position();
    // Swings the offset from the pivot: around the origin, (1, 0, 0) turned 180 degrees about y
    // lands at (-1, 0, 0).
    SetPosition(point + q * (p - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (Vec3::SqrMagnitude(dir) < 1e-12f)
        return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target)
        LookAt(target->position(), worldUp);
}

}  // namespace engine
