#pragma once
// The argument of a message sent by handler name.
#include <memory>
#include <string>
#include <typeindex>
#include <variant>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Value {
public:
    // A shared record of any type (the touch record shared by every message of one touch).
    struct Record {
        std::shared_ptr<void> ptr;
        std::type_index type = typeid(void);
    };
    // A plain pointer of any type, for arguments that are not world objects.
    struct AnyPointer {
        void* ptr = nullptr;
        std::type_index type = typeid(void);
    };
    using Storage = std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3, Vector4,
                                 Quaternion, Color, Ref<Object>, Record, AnyPointer>;

    Value() = default;
    Value(bool v) : v_(v) {}
    Value(int v) : v_(v) {}
    Value(float v) : v_(v) {}
    Value(double v) : v_(static_cast<float>(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(const Vector2& v) : v_(v) {}
    Value(const Vector3& v) : v_(v) {}
    Value(const Vector4& v) : v_(v) {}
    Value(const Quaternion& v) : v_(v) {}
    Value(const Color& v) : v_(v) {}
    Value(Object* o) : v_(Ref<Object>(o)) {}
    template <class T>
    Value(const Ref<T>& r) : v_(Ref<Object>(r)) {}
    template <class T>
    static Value FromRecord(std::shared_ptr<T> rec) {
        Value v;
        v.v_ = Record{std::static_pointer_cast<void>(std::move(rec)), typeid(T)};
        return v;
    }
    template <class T>
    static Value FromPointer(T* p) {
        Value v;
        v.v_ = AnyPointer{const_cast<void*>(static_cast<const void*>(p)), typeid(T)};
        return v;
    }

    bool IsNone() const { return std::holds_alternative<std::monostate>(v_); }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(v_);
    }
    // Typed reads with a fallback when the value holds another kind (ints read as floats too).
    bool AsBool(bool fallback = false) const;
    int AsInt(int fallback = 0) const;
    float AsFloat(float fallback = 0) const;
    std::string AsString(const std::string& fallback = {}) const;
    Vector2 AsVector2(const Vector2& fallback = {}) const;
    Vector3 AsVector3(const Vector3& fallback = {}) const;
    Vector4 AsVector4(const Vector4& fallback = {}) const;
    Quaternion AsQuaternion(const Quaternion& fallback = Quaternion(1, 0, 0, 0)) const;
    Color AsColor(const Color& fallback = {}) const;
    Object* AsObject() const;  // nullptr when none or destroyed
    template <class T>
    T* As() const {
        return dynamic_cast<T*>(AsObject());
    }
    template <class T>
    std::shared_ptr<T> AsRecord() const {
        if (auto* r = std::get_if<Record>(&v_); r && r->type == typeid(T))
            return std::static_pointer_cast<T>(r->ptr);
        return nullptr;
    }
    template <class T>
    T* AsPointer() const {
        if (auto* p = std::get_if<AnyPointer>(&v_); p && p->type == typeid(T))
            return static_cast<T*>(p->ptr);
        return nullptr;
    }
    const Storage& storage() const { return v_; }

private:
    Storage v_;
};

}  // namespace engine
