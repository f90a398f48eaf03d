/*
 * Reads a message argument as the kind the receiver asks for. Each value reader tests which
 * alternative the variant holds and gives the caller's fallback on a mismatch; text is not parsed
 * into numbers.
 */
#include "engine/core/Value.h"

namespace engine {

bool Value::AsBool(bool fallback) const {
    if (auto* b = std::get_if<bool>(&v_))
        return *b;
    return fallback;
}

// A float is not cut down to an int: Value(2.0) is stored as a float and gives the fallback here.
int Value::AsInt(int fallback) const {
    if (auto* i = std::get_if<int>(&v_))
        return *i;
    return fallback;
}

float Value::AsFloat(float fallback) const {
    if (auto* f = std::get_if<float>(&v_))
        return *f;
    // Value(3) reads as 3.0f, so a sender may pass whole numbers; very large ones are rounded.
    if (auto* i = std::get_if<int>(&v_))
        return static_cast<float>(*i);
    return fallback;
}

std::string Value::AsString(const std::string& fallback) const {
    if (auto* s = std::get_if<std::string>(&v_))
        return *s;
    return fallback;
}

Vector2 Value::AsVector2(const Vector2& fallback) const {
    if (auto* v = std::get_if<Vector2>(&v_))
        return *v;
    return fallback;
}

Vector3 Value::AsVector3(const Vector3& fallback) const {
    if (auto* v = std::get_if<Vector3>(&v_))
        return *v;
    return fallback;
}

Vector4 Value::AsVector4(const Vector4& fallback) const {
    if (auto* v = std::get_if<Vector4>(&v_))
        return *v;
    return fallback;
}

Quaternion Value::AsQuaternion(const Quaternion& fallback) const {
    if (auto* v = std::get_if<Quaternion>(&v_))
        return *v;
    return fallback;
}

Color Value::AsColor(const Color& fallback) const {
    if (auto* v = std::get_if<Color>(&v_))
        return *v;
    return fallback;
}

Object* Value::AsObject() const {
    // The reference is resolved at each read, so the answer can turn to nullptr between two calls.
    if (auto* r = std::get_if<Ref<Object>>(&v_))
        return r->Get();
    return nullptr;
}

}  // namespace engine
