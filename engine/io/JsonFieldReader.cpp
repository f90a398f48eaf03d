/*
 * Copies named fields of a parsed JSON object into typed variables, checking type and range on the
 * way. The Read overloads look a field up through Present, convert it with a helper and, on a
 * mismatch, record the field's path and a message through Fail. Object and Array build child
 * readers with a longer path that append to the root reader's error list, so ok and error on any
 * reader describe the whole document. Reading continues after an error, which lets one pass
 * collect several.
 */
#include "engine/io/JsonFieldReader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

namespace engine {
namespace {

// error() returns a reference, so the empty case needs a string that outlives the call.
const std::string kEmpty;

// Half an ulp above the largest float: from here on a double rounds to infinity.
const double kFloatOverflow = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);

std::string TypeMessage(const char* expected, const nlohmann::ordered_json& v) {
    return std::string("type must be ") + expected + ", but is " + v.type_name();
}

// Whole numbers within [lo, hi]; integers of either signedness and integral floats.
bool ToInteger(const nlohmann::ordered_json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out,
               std::string& message) {
    // nlohmann parses non-negative integers as unsigned, and is_number_integer is true for them
    // too, so this test comes first; otherwise a value of 2^63 or more would turn negative. hi
    // must not be negative, and lo is not checked here because both callers pass a negative one.
    if (v.is_number_unsigned()) {
        std::uint64_t u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) {
            message = "value " + std::to_string(u) + " is out of range";
            return false;
        }
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        std::int64_t i = v.get<std::int64_t>();
        if (i < lo || i > hi) {
            message = "value " + std::to_string(i) + " is out of range";
            return false;
        }
        out = i;
        return true;
    }
    // Integers too large for 64 bits also arrive as floats. 3.0 gives 3, 3.9 fails as not an
    // integer, and 1e20 fails as out of range.
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) {
            message = "type must be integer, but is " + v.dump();
            return false;
        }
        // 2^63 is exactly representable; anything at or above it does not fit.
        if (d < static_cast<double>(lo) || d >= 9223372036854775808.0 || d > static_cast<double>(hi)) {
            message = "value " + v.dump() + " is out of range";
            return false;
        }
        out = static_cast<std::int64_t>(d);
        return true;
    }
    message = TypeMessage("number", v);
    return false;
}

bool ToFloat(const nlohmann::ordered_json& v, float& out, std::string& message) {
    if (!v.is_number()) {
        message = TypeMessage("number", v);
        return false;
    }
    double d = v.get<double>();
    // 1e39 is refused, while a value just above the largest float still rounds down to it.
    // Non-finite doubles pass through unchanged.
    if (std::isfinite(d) && std::fabs(d) >= kFloatOverflow) {
        message = "value " + v.dump() + " is out of range";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// The ToElement overloads let ReadArray pick the conversion from its element type. They write out
// only on success, so Read can hand them the caller's variable directly.
bool ToElement(const nlohmann::ordered_json& v, int& out, std::string& message) {
    std::int64_t i = 0;
    if (!ToInteger(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), i, message))
        return false;
    out = static_cast<int>(i);
    return true;
}
bool ToElement(const nlohmann::ordered_json& v, float& out, std::string& message) {
    return ToFloat(v, out, message);
}
bool ToElement(const nlohmann::ordered_json& v, std::string& out, std::string& message) {
    // No conversion from other types: the number 5 is an error here, not the text "5".
    if (!v.is_string()) {
        message = TypeMessage("string", v);
        return false;
    }
    out = v.get<std::string>();
    return true;
}

}  // namespace

JsonFieldReader::JsonFieldReader(const nlohmann::ordered_json& value, std::string path)
    : JsonFieldReader(value, std::move(path), nullptr) {}

// The value is held by reference and must outlive the reader. A null errors pointer marks a root
// reader, which collects into its own list; a child is given its parent's list.
JsonFieldReader::JsonFieldReader(const nlohmann::ordered_json& value, std::string path,
                                 std::vector<std::string>* errors)
    : value_(value), path_(std::move(path)), errors_(errors ? errors : &ownErrors_) {
    // With a non-object value Get finds nothing, so later reads leave their targets alone and this
    // stays the only error from this reader.
    if (!value_.is_object())
        Fail(path_, TypeMessage("object", value_));
}

const std::string& JsonFieldReader::error() const {
    return errors_->empty() ? kEmpty : errors_->front();
}

std::string JsonFieldReader::FieldPath(std::string_view name) const {
    if (path_.empty())
        return std::string(name);
    return path_ + "." + std::string(name);
}

void JsonFieldReader::Fail(const std::string& path, const std::string& message) {
    errors_->push_back(path.empty() ? message : path + ": " + message);
}

// The pointer leads into the tree itself and is valid only while that tree is unchanged. A field
// holding null is returned here; Present filters it out.
const nlohmann::ordered_json* JsonFieldReader::Get(std::string_view name) const {
    if (!value_.is_object())
        return nullptr;
    auto it = value_.find(name);
    return it == value_.end() ? nullptr : &*it;
}

const nlohmann::ordered_json* JsonFieldReader::Present(std::string_view name) const {
    const nlohmann::ordered_json* v = Get(name);
    return (v && !v->is_null()) ? v : nullptr;
}

bool JsonFieldReader::Has(std::string_view name) const {
    // True for a field that is present but null, although Read treats such a field as missing.
    return Get(name) != nullptr;
}

JsonFieldReader& JsonFieldReader::Read(std::string_view name, bool& out) {
    if (const auto* v = Present(name)) {
        if (v->is_boolean())
            out = v->get<bool>();
        else
            Fail(FieldPath(name), TypeMessage("boolean", *v));
    }
    return *this;
}

JsonFieldReader& JsonFieldReader::Read(std::string_view name, int& out) {
    if (const auto* v = Present(name)) {
        std::string message;
        if (!ToElement(*v, out, message))
            Fail(FieldPath(name), message);
    }
    return *this;
}

JsonFieldReader& JsonFieldReader::Read(std::string_view name, std::int64_t& out) {
    if (const auto* v = Present(name)) {
        std::string message;
        std::int64_t i = 0;
        if (ToInteger(*v, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                      i, message))
            out = i;
        else
            Fail(FieldPath(name), message);
    }
    return *this;
}

JsonFieldReader& JsonFieldReader::Read(std::string_view name, float& out) {
    if (const auto* v = Present(name)) {
        std::string message;
        if (!ToFloat(*v, out, message))
            Fail(FieldPath(name), message);
    }
    return *this;
}

JsonFieldReader& JsonFieldReader::Read(std::string_view name, double& out) {
    if (const auto* v = Present(name)) {
        // Accepts integers as well. Those beyond 2^53 may be rounded, and no range check is made.
        if (v->is_number())
            out = v->get<double>();
        else
            Fail(FieldPath(name), TypeMessage("number", *v));
    }
    return *this;
}

JsonFieldReader& JsonFieldReader::Read(std::string_view name, std::string& out) {
    if (const auto* v = Present(name)) {
        std::string message;
        if (!ToElement(*v, out, message))
            Fail(FieldPath(name), message);
    }
    return *this;
}

// Builds the new list aside and reports each bad element. For ints, [1, "x", 3.5] at path "a"
// records errors for a[1] and a[2] and leaves out as it was. An empty array does replace out with
// an empty list. The fail callback is needed because Fail is a private member.
template <class T>
static void ReadArray(const nlohmann::ordered_json* v, const std::string& path, std::vector<T>& out,
                      const std::function<void(const std::string&, const std::string&)>& fail) {
    if (!v)
        return;
    if (!v->is_array()) {
        fail(path, TypeMessage("array", *v));
        return;
    }
    std::vector<T> result;
    result.reserve(v->size());
    bool good = true;
    for (size_t i = 0; i < v->size(); ++i) {
        // A null string stands for an absent entry: its readers skip those one by one.
        if constexpr (std::is_same_v<T, std::string>)
            if ((*v)[i].is_null())
                continue;
        T element{};
        std::string message;
        if (!ToElement((*v)[i], element, message)) {
            // i is the position in the JSON array, with skipped nulls counted: in ["a", null, 5]
            // the bad element is [2].
            fail(path + "[" + std::to_string(i) + "]", message);
            good = false;
            continue;
        }
        result.push_back(std::move(element));
    }
    if (good)
        out = std::move(result);
}

JsonFieldReader& JsonFieldReader::Read(std::string_view name, std::vector<int>& out) {
    ReadArray(Present(name), FieldPath(name), out,
              [this](const std::string& p, const std::string& m) { Fail(p, m); });
    return *this;
}

JsonFieldReader& JsonFieldReader::Read(std::string_view name, std::vector<float>& out) {
    ReadArray(Present(name), FieldPath(name), out,
              [this](const std::string& p, const std::string& m) { Fail(p, m); });
    return *this;
}

JsonFieldReader& JsonFieldReader::Read(std::string_view name, std::vector<std::string>& out) {
    ReadArray(Present(name), FieldPath(name), out,
              [this](const std::string& p, const std::string& m) { Fail(p, m); });
    return *this;
}

JsonFieldReader& JsonFieldReader::Object(std::string_view name, const ObjectFn& fn) {
    if (const auto* v = Present(name)) {
        if (!v->is_object()) {
            Fail(FieldPath(name), TypeMessage("object", *v));
            return *this;
        }
        // The child exists only during the call, so fn must not keep a reference to it.
        JsonFieldReader child(*v, FieldPath(name), errors_);
        fn(child);
    }
    return *this;
}

JsonFieldReader& JsonFieldReader::Array(std::string_view name, const ElementFn& fn) {
    if (const auto* v = Present(name)) {
        if (!v->is_array()) {
            Fail(FieldPath(name), TypeMessage("array", *v));
            return *this;
        }
        for (size_t i = 0; i < v->size(); ++i) {
            std::string elementPath = FieldPath(name) + "[" + std::to_string(i) + "]";
            const auto& element = (*v)[i];
            // Null elements are errors too, unlike in string arrays.
            if (!element.is_object()) {
                Fail(elementPath, TypeMessage("object", element));
                continue;
            }
            JsonFieldReader child(element, elementPath, errors_);
            // i is the position in the JSON array, so for [{}, 5, {}] fn runs with 0 and 2. Code
            // that appends to a list cannot assume i equals its size.
            fn(child, i);
        }
    }
    return *this;
}

}  // namespace engine
