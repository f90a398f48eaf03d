/*
 * Implements the engine's colour, bounds, ray, plane, scalar, vector, quaternion and matrix
 * operations on top of glm. The functions keep no state between calls; the two SmoothDamp versions
 * carry theirs in the caller's velocity argument. Mathf supplies the clamping, angle wrapping and
 * saturating conversion that the other groups build on, and Vec3::Normalized turns a near-zero
 * direction into the zero vector, which the quaternion builders test for before falling back to
 * identity. Quaternion and Euler functions take and return degrees and convert to radians just
 * around the glm and trigonometric calls.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// ---- Color ------------------------------------------------------------------

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {
// The conversion truncates, so 0.5 becomes 127.5 and is stored as 127, and only a channel of 1 or
// more reaches 255.
uint8_t ToByte(float v) {
    // Clamp first; a NaN channel reads as 0 through the saturating conversion.
    return static_cast<uint8_t>(Mathf::SaturatingToInt(Mathf::Clamp01(v) * 255.0f));
}
}  // namespace

Color32 Color32::FromColor(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color Color32::ToColor() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// ---- Bounds, Ray, Plane -----------------------------------------------------

void Bounds::SetMinMax(const Vector3& mn, const Vector3& mx) {
    // The extents must be set first, because the centre is derived from them.
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
}

// The box grows from whatever it already holds. A default Bounds is a point at the origin, so the
// origin stays inside the result unless SetMinMax is called first.
void Bounds::Encapsulate(const Vector3& p) {
    SetMinMax(glm::min(min(), p), glm::max(max(), p));
}

// Adding the two opposite corners is enough, since the box is axis-aligned and each corner updates
// the limits on all three axes.
void Bounds::Encapsulate(const Bounds& b) {
    Encapsulate(b.center - b.extents);
    Encapsulate(b.center + b.extents);
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

// Boxes overlap only if their intervals overlap on all three axes. The comparisons are inclusive,
// so boxes that merely touch count as intersecting.
bool Bounds::Intersects(const Bounds& b) const {
    Vector3 mn = min(), mx = max(), bmn = b.min(), bmx = b.max();
    return mn.x <= bmx.x && mx.x >= bmn.x && mn.y <= bmx.y && mx.y >= bmn.y && mn.z <= bmx.z && mx.z >= bmn.z;
}

// With a unit direction, the distances given to GetPoint and returned by Plane::Raycast are
// lengths in world units. A direction shorter than about 1e-5 becomes zero.
Ray::Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Vec3::Normalized(d)) {}

// The distance must be computed from the normalised normal; otherwise GetDistanceToPoint would not
// give true lengths.
Plane::Plane(const Vector3& inNormal, const Vector3& inPoint) {
    normal = Vec3::Normalized(inNormal);
    distance = -Vec3::Dot(normal, inPoint);
}

// Solves dot(normal, origin + t * direction) + distance = 0 for t. From height 5 straight down
// onto the plane y = 0, vdot is -1 and ndot is -5, so enter is 5. A ray that starts exactly on the
// plane gets 0 and returns false.
bool Plane::Raycast(const Ray& ray, float& enter) const {
    float vdot = Vec3::Dot(ray.direction, normal);
    float ndot = -Vec3::Dot(ray.origin, normal) - distance;
    // Against zero this tolerance is only a few times Epsilon, so a ray that is nearly but not
    // exactly parallel still goes on to the division and can give a huge enter.
    if (Mathf::Approximately(vdot, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = ndot / vdot;
    return enter > 0.0f;
}

float Plane::GetDistanceToPoint(const Vector3& p) const {
    return Vec3::Dot(normal, p) + distance;
}

// ---- Mathf ------------------------------------------------------------------

namespace Mathf {

// NaN fails both comparisons and comes out unchanged. If min is greater than max, a value below
// min still returns min.
float Clamp(float v, float min, float max) {
    if (v < min)
        v = min;
    else if (v > max)
        v = max;
    return v;
}

int Clamp(int v, int min, int max) {
    if (v < min)
        v = min;
    else if (v > max)
        v = max;
    return v;
}

float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

// The equality test prevents a division by zero. The range may run downwards: from 20 to 10, the
// value 15 gives 0.5.
float InverseLerp(float a, float b, float v) {
    if (a != b)
        return Clamp01((v - a) / (b - a));
    return 0.0f;
}

// Takes the shorter way round and does not wrap the result: from 350 to 10 at t = 0.5 the delta is
// 20 and the answer is 360, not 0.
float LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return a + delta * Clamp01(t);
}

// A negative maxDelta never passes the arrival test, so it moves away from the target: from 5
// towards 8 with -2 gives 3.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta)
        return target;
    // The target is re-expressed next to current so that the linear step crosses the wrap
    // correctly. From 350 towards 10 by 5, the delta is 20, the target becomes 370 and the result
    // is 355.
    target = current + delta;
    return MoveTowards(current, target, maxDelta);
}

// Steps a critically damped spring towards the target. The caller must keep velocity between calls
// and pass it back unchanged, since it is both input and output.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // The lower limit keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A polynomial approximation of e^-x, the decay over this step; it stays between 0 and 1 for
    // any non-negative x, so long frames remain stable.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance to the target limits the speed. The target is then moved to match,
    // which is why the real one is kept in originalTo for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Do not overshoot the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        // A zero step at the target would divide 0 by 0 and poison the velocity.
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t^2 - 2t^3 has zero slope at both ends, so motion eases in and out; t = 0.25
    // becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Signed shortest turn, above -180 and up to 180. From 10 to 350, Repeat gives 340, which becomes
// -20; an exact half turn stays +180.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

// Using floor rather than fmod keeps negative input in range: -30 with length 360 gives 330. The
// clamp catches rounding that would land just outside.
float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Folds a sawtooth of twice the length into a triangle wave: for t = 5 and length 3, Repeat gives
// 5 and the result is 3 - |5 - 3| = 1.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// The tolerance scales with the larger operand. The Epsilon term keeps it above zero, so that two
// zeros pass the strict comparison.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

float RoundHalfEven(float f) {
    if (!std::isfinite(f))
        return f;
    float r = std::floor(f);
    float diff = f - r;
    if (diff > 0.5f)
        return r + 1.0f;
    if (diff < 0.5f)
        return r;
    // Reached only on an exact half, where the even neighbour wins: 2.5 gives 2, 3.5 gives 4 and
    // -2.5 gives -2.
    return std::fmod(r, 2.0f) == 0.0f ? r : r + 1.0f;
}

int RoundToInt(float f) {
    return SaturatingToInt(RoundHalfEven(f));
}
int FloorToInt(float f) {
    return SaturatingToInt(std::floor(f));
}
int CeilToInt(float f) {
    return SaturatingToInt(std::ceil(f));
}

// Takes a double because INT_MAX has no exact float representation. The range tests must come
// before the cast, which is undefined for NaN and for values an int cannot hold.
int SaturatingToInt(double f) {
    if (std::isnan(f))
        return 0;
    if (f >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (f <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(f);
}

}  // namespace Mathf

// ---- Vec3 -------------------------------------------------------------------

namespace Vec3 {

float Magnitude(const Vector3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
float SqrMagnitude(const Vector3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

Vector3 Normalized(const Vector3& v) {
    float mag = Magnitude(v);
    if (mag > 1e-5f)
        return v / mag;
    return zero;
}

float Distance(const Vector3& a, const Vector3& b) {
    return Magnitude(a - b);
}
float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

namespace {
// Some unit vector perpendicular to the unit vector d.
Vector3 AnyPerpendicular(const Vector3& d) {
    // The cross product with right vanishes when d lies along the X axis; up is then certain to be
    // far from parallel.
    Vector3 p = Cross(d, right);
    if (SqrMagnitude(p) < 1e-6f)
        p = Cross(d, up);
    return Normalized(p);
}

// Turns direction and length of `from` towards `to`: by `angle` radians (clamped to
// the angle between them) and by `length` units.
Vector3 TurnTowards(const Vector3& from, const Vector3& to, float angleLimit, float magnitude) {
    // Both vectors must have non-zero length, as they are divided by it here; Slerp and
    // RotateTowards check that first. The magnitude argument is the final length of the result,
    // not a step.
    float magFrom = Magnitude(from), magTo = Magnitude(to);
    Vector3 dirFrom = from / magFrom, dirTo = to / magTo;
    // Rounding can push the dot product of unit vectors slightly past 1, where acos would return
    // NaN.
    float cosAngle = Mathf::Clamp(Dot(dirFrom, dirTo), -1.0f, 1.0f);
    float angle = std::acos(cosAngle);
    float turn = std::min(angleLimit, angle);
    Vector3 dir;
    if (angle < 1e-6f) {
        dir = dirTo;
    } else {
        Vector3 axis = Cross(dirFrom, dirTo);
        // Opposite directions have no unique turning axis, so any perpendicular one serves.
        if (SqrMagnitude(axis) < 1e-12f)
            axis = AnyPerpendicular(dirFrom);
        else
            axis = Normalized(axis);
        dir = glm::angleAxis(turn, axis) * dirFrom;
    }
    return dir * magnitude;
}
}  // namespace

// Interpolates direction and length separately: from (2,0,0) to (0,4,0) at t = 0.5 the vector
// turns 45 degrees and has length 3.
Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float magA = Magnitude(a), magB = Magnitude(b);
    if (magA < 1e-6f || magB < 1e-6f)
        return LerpUnclamped(a, b, t);
    float cosAngle = Mathf::Clamp(Dot(a / magA, b / magB), -1.0f, 1.0f);
    float angle = std::acos(cosAngle);
    return TurnTowards(a, b, angle * t, magA + (magB - magA) * t);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 to = target - current;
    float sqDist = SqrMagnitude(to);
    // The sign has to be tested before squaring, because a negative step means moving away from
    // the target. The zero-distance case must return here, or the division below would be 0 by 0.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
        return target;
    float dist = std::sqrt(sqDist);
    return current + to / dist * maxDistanceDelta;
}

Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                      float maxMagnitudeDelta) {
    float magCur = Magnitude(current), magTarget = Magnitude(target);
    // A near-zero vector has no direction to turn, so the move becomes a straight line and the
    // angle limit is ignored.
    if (magCur < 1e-6f || magTarget < 1e-6f)
        return MoveTowards(current, target, maxMagnitudeDelta);
    float mag = Mathf::MoveTowards(magCur, magTarget, maxMagnitudeDelta);
    if (maxRadiansDelta < 0) {
        // A negative limit turns away from the target, as far as the opposite direction.
        Vector3 away = -target;
        float angleAway = std::acos(Mathf::Clamp(Dot(current / magCur, away / magTarget), -1.0f, 1.0f));
        return TurnTowards(current, away, std::min(-maxRadiansDelta, angleAway), mag);
    }
    return TurnTowards(current, target, maxRadiansDelta, mag);
}

// Same spring step as Mathf::SmoothDamp, but the speed limit and overshoot test work on the whole
// vector rather than on each axis.
Vector3 SmoothDamp(const Vector3& current, Vector3 const& targetIn, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
    Vector3 target = targetIn;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float maxChangeSq = maxChange * maxChange;
    float sqrMag = SqrMagnitude(change);
    if (sqrMag > maxChangeSq) {
        float mag = std::sqrt(sqrMag);
        // Scaling by length keeps the direction of travel; clamping each axis would bend the path.
        change = change / mag * maxChange;
    }
    target = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vector3 output = target + (change + temp) * exp;
    Vector3 origMinusCurrent = originalTo - current;
    Vector3 outMinusOrig = output - originalTo;
    // A positive dot product means the output has passed the plane through the target that faces
    // the starting point.
    if (Dot(origMinusCurrent, outMinusOrig) > 0.0f) {
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : zero;
    }
    return output;
}

// Dividing by the squared length means onNormal need not be a unit vector: (3,4,0) projected on
// (2,0,0) gives (3,0,0).
Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon)
        return zero;
    return onNormal * (Dot(v, onNormal) / sqrMag);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

// The normal must have unit length, as it is not normalised here. (1,-1,0) reflected at (0,1,0)
// gives (1,1,0).
Vector3 Reflect(const Vector3& dir, const Vector3& normal) {
    return normal * (-2.0f * Dot(normal, dir)) + dir;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = SqrMagnitude(v);
    if (sq > maxLength * maxLength)
        return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f)
        return 0.0f;
    float dot = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

// The sign tells whether the cross product points along the axis: forward to right about up is
// +90. Parallel vectors, or an axis lying in their plane, take the positive sign.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

}  // namespace Vec3

// ---- Vec2 -------------------------------------------------------------------

namespace Vec2 {

float Magnitude(const Vector2& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float Distance(const Vector2& a, const Vector2& b) {
    return Magnitude(a - b);
}
Vector2 Normalized(const Vector2& v) {
    float mag = Magnitude(v);
    if (mag > 1e-5f)
        return v / mag;
    return {0, 0};
}
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
float Angle(const Vector2& from, const Vector2& to) {
    float denom = std::sqrt((from.x * from.x + from.y * from.y) * (to.x * to.x + to.y * to.y));
    if (denom < 1e-15f)
        return 0.0f;
    float dot = Mathf::Clamp((from.x * to.x + from.y * to.y) / denom, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

}  // namespace Vec2

// ---- Quat -------------------------------------------------------------------

namespace Quat {

Quaternion identity() {
    return Quaternion(1, 0, 0, 0);
}

Quaternion Euler(const Vector3& degrees) {
    Quaternion qx = glm::angleAxis(degrees.x * Mathf::Deg2Rad, Vec3::right);
    Quaternion qy = glm::angleAxis(degrees.y * Mathf::Deg2Rad, Vec3::up);
    Quaternion qz = glm::angleAxis(degrees.z * Mathf::Deg2Rad, Vec3::forward);
    // The rightmost factor acts on a vector first. EulerAngles relies on this exact order, so the
    // two must change together.
    return qy * qx * qz;
}

namespace {
float To360(float radians) {
    float d = std::fmod(radians * Mathf::Rad2Deg, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    if (d >= 360.0f)
        d -= 360.0f;  // -tiny + 360 rounds up to 360
    return d;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    float x = q.x, y = q.y, z = q.z, w = q.w;
    // Rotation matrix entries of R = Ry * Rx * Rz (row, column).
    float m00 = 1 - 2 * (y * y + z * z);
    float m02 = 2 * (x * z + w * y);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    float m12 = 2 * (y * z - w * x);
    float m20 = 2 * (x * z - w * y);
    float m22 = 1 - 2 * (x * x + y * y);
    // The square root is never negative, so pitch comes out between -90 and 90 degrees before
    // wrapping; a pitch of -30 is returned as 330.
    float cosX = std::sqrt(m02 * m02 + m22 * m22);
    float ex, ey, ez;
    ex = std::atan2(-m12, cosX);
    if (cosX > 1e-5f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: roll and yaw share an axis; put it all in yaw.
        ez = 0.0f;
        ey = std::atan2(-m20, m00);
    }
    return {To360(ex), To360(ey), To360(ez)};
}

// The axis may have any length, since glm::angleAxis needs a unit one and it is normalised here. A
// near-zero axis gives identity.
Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Vec3::Normalized(axis);
    if (n == Vec3::zero)
        return identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Vec3::Normalized(from), b = Vec3::Normalized(to);
    if (a == Vec3::zero || b == Vec3::zero)
        return identity();
    float d = Vec3::Dot(a, b);
    if (d >= 1.0f - 1e-6f)
        return identity();
    // For opposite vectors the general formula below would shrink to a zero quaternion, so a half
    // turn about any perpendicular axis is built instead.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vec3::Cross(a, Vec3::right);
        if (Vec3::SqrMagnitude(axis) < 1e-6f)
            axis = Vec3::Cross(a, Vec3::up);
        return glm::angleAxis(Mathf::PI, Vec3::Normalized(axis));
    }
    Vector3 c = Vec3::Cross(a, b);
    // With d as the cosine and c as the sine times the axis, (1 + d, c) is the half-angle
    // quaternion up to scale, so normalising it avoids any trigonometry.
    return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec3::Normalized(forward);
    if (f == Vec3::zero)
        return identity();
    Vector3 r = Vec3::Cross(up, f);
    // As up is not normalised before this test, a very short up vector also takes this path.
    if (Vec3::SqrMagnitude(r) < 1e-12f) {
        // Up parallel to forward: the shortest turn from +Z.
        return FromToRotation(Vec3::forward, f);
    }
    r = Vec3::Normalized(r);
    // Recomputing up from the other two axes makes the basis orthogonal even when the given up is
    // tilted towards forward; quat_cast needs a pure rotation.
    Vector3 u = Vec3::Cross(f, r);
    glm::mat3 m(r, u, f);  // columns
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    // A quaternion and its negation are the same rotation; flipping the sign here makes the blend
    // take the shorter way.
    Quaternion b = Dot(a, bIn) < 0.0f ? -bIn : bIn;
    Quaternion r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    return glm::normalize(r);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Angle reports 0 for very close rotations, so this both snaps to the target and protects the
    // division below. With 40 degrees left and a limit of 10, t is 0.25.
    if (angle == 0.0f)
        return to;
    float t = std::min(1.0f, maxDegreesDelta / angle);
    return glm::normalize(glm::slerp(from, to, t));
}

Quaternion Inverse(const Quaternion& q) {
    return glm::inverse(q);
}

float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as the same rotation. The dot product is the cosine of
    // half the angle, hence the doubling below.
    float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
    // Differences under roughly 0.16 degrees count as 0, where acos is too imprecise in float.
    if (dot > 1.0f - 1e-6f)
        return 0.0f;
    return std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

}  // namespace Quat

// ---- Mat4 -------------------------------------------------------------------

namespace Mat4 {

Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    Matrix4x4 m = glm::mat4_cast(r);
    // glm matrices are stored by column, so scaling the columns applies scale before rotation; the
    // translation in the last column is left unscaled.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(t, 1.0f);
    return m;
}

Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p) {
    Vector4 v = m * Vector4(p, 1.0f);
    float w = v.w;
    if (w == 0.0f)
        return Vector3(v);
    return Vector3(v) / w;
}

// Skips the divide by w, so it suits matrices whose last row is (0,0,0,1), such as those from TRS,
// and not projections.
Vector3 MultiplyPoint3x4(const Matrix4x4& m, const Vector3& p) {
    return Vector3(m * Vector4(p, 1.0f));
}

// Only the upper 3x3 part is used, so translation has no effect on the direction, while rotation
// and scale do.
Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v) {
    return glm::mat3(m) * v;
}

// The field of view is the vertical angle; the horizontal one follows from aspect, which is width
// over height.
Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    return glm::perspectiveLH_NO(fovDegrees * Mathf::Deg2Rad, aspect, zNear, zFar);
}

Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    return glm::orthoLH_NO(left, right, bottom, top, zNear, zFar);
}

}  // namespace Mat4

}  // namespace engine
