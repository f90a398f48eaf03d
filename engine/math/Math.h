#pragma once
// Engine math on glm. Frame: left-handed, Y up, +Z forward, +X right; a positive
// yaw turns +Z towards +X. Angles in degrees unless a name says radians.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // glm::quat(w, x, y, z); q * v rotates v
using Matrix4x4 = glm::mat4;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    bool operator==(const Color& o) const = default;
    static Color Lerp(const Color& a, const Color& b, float t);  // t clamped to [0,1]
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32& o) const = default;
    // Converting to bytes clamps to 0..1, multiplies by 255 and truncates.
    static Color32 FromColor(const Color& c);
    Color ToColor() const;  // true division by 255
    uint32_t Packed() const { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect& o) const = default;
};

struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};
    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& mn, const Vector3& mx);
    void Encapsulate(const Vector3& p);
    void Encapsulate(const Bounds& b);
    bool Contains(const Vector3& p) const;
    bool Intersects(const Bounds& b) const;
};

struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};  // normalised by the constructor
    Ray() = default;
    Ray(const Vector3& o, const Vector3& d);
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;  // plane: dot(normal, p) + distance = 0
    Plane() = default;
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    // False for a ray parallel to the plane or a hit behind the origin; enter is then 0
    // for parallel rays and the negative distance for hits behind.
    bool Raycast(const Ray& ray, float& enter) const;
    float GetDistanceToPoint(const Vector3& p) const;
};

// A large finite length used where the game asks for rays of unlimited length.
constexpr float kInfiniteRayLength = 1.0e6f;

namespace Mathf {
constexpr float PI = 3.14159265358979f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
constexpr float Epsilon = 1.17549435e-38f;

float Clamp(float v, float min, float max);  // tests below-min first
int Clamp(int v, int min, int max);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);  // 0 when a == b
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
float SmoothStep(float from, float to, float t);
float DeltaAngle(float current, float target);
float Repeat(float t, float length);
float PingPong(float t, float length);
bool Approximately(float a, float b);
float Sign(float f);  // 1 for 0 and above, as the engine does
float RoundHalfEven(float f);
int RoundToInt(float f);  // half to even, saturating
int FloorToInt(float f);  // saturating
int CeilToInt(float f);   // saturating
// Saturating float-to-int: NaN gives 0, out-of-range values give the nearest limit.
int SaturatingToInt(double f);
}  // namespace Mathf

namespace Vec3 {
constexpr Vector3 zero{0, 0, 0};
constexpr Vector3 one{1, 1, 1};
constexpr Vector3 up{0, 1, 0};
constexpr Vector3 down{0, -1, 0};
constexpr Vector3 forward{0, 0, 1};
constexpr Vector3 back{0, 0, -1};
constexpr Vector3 right{1, 0, 0};
constexpr Vector3 left{-1, 0, 0};
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v);  // zero for tiny vectors, never NaN
float Distance(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta, float maxMagnitudeDelta);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);
Vector3 Project(const Vector3& v, const Vector3& onNormal);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 Reflect(const Vector3& dir, const Vector3& normal);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 Scale(const Vector3& a, const Vector3& b);
float Angle(const Vector3& from, const Vector3& to);  // degrees, 0..180
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
}  // namespace Vec3

namespace Vec2 {
float Distance(const Vector2& a, const Vector2& b);
float Magnitude(const Vector2& v);
Vector2 Normalized(const Vector2& v);
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
float Angle(const Vector2& from, const Vector2& to);
}  // namespace Vec2

namespace Quat {
Quaternion identity();
// Euler angles in degrees, applied Z, then X, then Y (yaw outermost).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
Vector3 EulerAngles(const Quaternion& q);  // each in [0, 360)
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
Quaternion Inverse(const Quaternion& q);
float Angle(const Quaternion& a, const Quaternion& b);  // degrees
float Dot(const Quaternion& a, const Quaternion& b);
}  // namespace Quat

namespace Mat4 {
Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p);  // with perspective divide
Vector3 MultiplyPoint3x4(const Matrix4x4& m, const Vector3& p);
Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v);
// Left-handed projections mapping view +Z into the screen, clip z in [-1, 1].
Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
}  // namespace Mat4

}  // namespace engine
