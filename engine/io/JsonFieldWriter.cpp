/*
 * Builds an ordered JSON object field by field and turns it into text. A root writer owns its
 * tree, while the child writers that Object and Array hand to callbacks only point at a slot
 * inside it, so what they write lands in the root's tree directly. The writing methods return the
 * writer itself, so calls can be chained.
 */
#include "engine/io/JsonFieldWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace engine {

// target_ is taken from owned_, so owned_ has to be initialised first.
JsonFieldWriter::JsonFieldWriter()
    : owned_(std::make_unique<nlohmann::ordered_json>(nlohmann::ordered_json::object())),
      target_(owned_.get()) {}

JsonFieldWriter::JsonFieldWriter(nlohmann::ordered_json* target) : target_(target) {}

JsonFieldWriter::~JsonFieldWriter() = default;

// Goes through the shortest decimal text that identifies the float, so 0.1f is stored as 0.1. A
// plain cast would write 0.10000000149011612.
double JsonFieldWriter::FloatToDouble(float value) {
    // Non-finite values skip the text step; nlohmann writes them as null.
    if (!std::isfinite(value))
        return static_cast<double>(value);
    char buffer[64];
    // to_chars adds no terminator, which strtod needs. The shortest form of a float is far below
    // 64 characters, so there is room for it.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

// As in the other overloads, a new name goes to the end, while a repeated one replaces the value
// and keeps its position.
JsonFieldWriter& JsonFieldWriter::Write(std::string_view name, bool value) {
    (*target_)[std::string(name)] = value;
    return *this;
}
JsonFieldWriter& JsonFieldWriter::Write(std::string_view name, int value) {
    (*target_)[std::string(name)] = value;
    return *this;
}
JsonFieldWriter& JsonFieldWriter::Write(std::string_view name, std::int64_t value) {
    (*target_)[std::string(name)] = value;
    return *this;
}
JsonFieldWriter& JsonFieldWriter::Write(std::string_view name, float value) {
    (*target_)[std::string(name)] = FloatToDouble(value);
    return *this;
}
JsonFieldWriter& JsonFieldWriter::Write(std::string_view name, double value) {
    (*target_)[std::string(name)] = value;
    return *this;
}
JsonFieldWriter& JsonFieldWriter::Write(std::string_view name, std::string_view value) {
    (*target_)[std::string(name)] = std::string(value);
    return *this;
}
JsonFieldWriter& JsonFieldWriter::Write(std::string_view name, const std::vector<int>& values) {
    (*target_)[std::string(name)] = values;
    return *this;
}
JsonFieldWriter& JsonFieldWriter::Write(std::string_view name, const std::vector<float>& values) {
    auto array = nlohmann::ordered_json::array();
    for (float f : values) array.push_back(FloatToDouble(f));
    (*target_)[std::string(name)] = std::move(array);
    return *this;
}
JsonFieldWriter& JsonFieldWriter::Write(std::string_view name, const std::vector<std::string>& values) {
    (*target_)[std::string(name)] = values;
    return *this;
}
JsonFieldWriter& JsonFieldWriter::WriteNull(std::string_view name) {
    (*target_)[std::string(name)] = nullptr;
    return *this;
}
JsonFieldWriter& JsonFieldWriter::WriteJson(std::string_view name, const nlohmann::ordered_json& value) {
    (*target_)[std::string(name)] = value;
    return *this;
}

JsonFieldWriter& JsonFieldWriter::Object(std::string_view name, const ObjectFn& fn) {
    auto& slot = (*target_)[std::string(name)];
    slot = nlohmann::ordered_json::object();
    // ordered_json stores its members in a vector, so adding a field to this writer while fn runs
    // could move slot and leave the child dangling. fn should write through the child only.
    JsonFieldWriter child(&slot);
    fn(child);
    return *this;
}

JsonFieldWriter& JsonFieldWriter::Array(std::string_view name, size_t count, const ElementFn& fn) {
    auto& slot = (*target_)[std::string(name)];
    slot = nlohmann::ordered_json::array();
    for (size_t i = 0; i < count; ++i) {
        // The object is added before fn runs, so a callback that writes nothing still leaves {}.
        // back() is fetched anew each round because push_back may move the elements. A count of 0
        // gives [].
        slot.push_back(nlohmann::ordered_json::object());
        JsonFieldWriter child(&slot.back());
        fn(child, i);
    }
    return *this;
}

std::string JsonFieldWriter::ToString() const {
    // Dumps from target_, so on a child writer this gives only its own part of the tree.
    return target_->dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

std::string JsonFieldWriter::ToPrettyString() const {
    return target_->dump(4, ' ', false, nlohmann::detail::error_handler_t::replace);
}

}  // namespace engine
