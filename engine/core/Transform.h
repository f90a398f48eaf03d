#pragma once
// Hierarchy and pose. Every game object has exactly one, its first component.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform* parent() const { return parent_; }
    // Keeps the world pose unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;  // nullptr out of range
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;  // true for itself too
    // Direct child by name, or a path "FX/Confetti"; inactive children are found too.
    Transform* Find(const std::string& path) const;
    void DetachChildren();

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const;  // each in [0, 360)
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const;  // each in [0, 360)
    void SetEulerAngles(const Vector3& degrees);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& f);

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;  // rotation and scale
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Translate(const Vector3& translation, const Transform* relativeTo);
    // Degrees, applied Z, X, Y as Euler angles.
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vec3::up);
    void LookAt(const Transform* target, const Vector3& worldUp = Vec3::up);

    // Counts every change of this transform's local pose or of an ancestor's
    // (physics compares it to know what moved).
    uint64_t changeStamp() const;
    bool hasChanged = false;
    // Bumped whenever the world pose may have changed (own or an ancestor's local pose,
    // or a new parent): caches of world-space values compare it.
    uint64_t worldVersion() const { return worldVersion_; }
    // Bumped whenever the world pose of this transform or of one below it may have
    // changed, or a transform joined or left its subtree: caches over a whole subtree
    // (a static group's bounds) compare it.
    uint64_t subtreeVersion() const { return subtreeVersion_; }
    // Bumped by every change of any transform's local pose or parent.
    static uint64_t anyChangeStamp();

private:
    friend class GameObject;
    friend class World;
    void MarkChanged();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1};
    uint64_t stamp_ = 0;
    uint64_t worldVersion_ = 1;
    uint64_t subtreeVersion_ = 1;
    mutable Matrix4x4 worldMatrix_{1.0f};
    mutable bool worldDirty_ = true;
};

}  // namespace engine
