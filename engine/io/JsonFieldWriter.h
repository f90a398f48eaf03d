#pragma once
// Writes a record as a JSON object, fields in the order they are written. Floats are written
// with the shortest text that reads back as the same float (0.1f gives 0.1, not
// 0.10000000149011612). Non-finite numbers are written as null, as nlohmann-json does.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonFieldWriter {
public:
    using ObjectFn = std::function<void(JsonFieldWriter&)>;
    using ElementFn = std::function<void(JsonFieldWriter&, size_t index)>;

    JsonFieldWriter();
    ~JsonFieldWriter();
    JsonFieldWriter(const JsonFieldWriter&) = delete;
    JsonFieldWriter& operator=(const JsonFieldWriter&) = delete;

    JsonFieldWriter& Write(std::string_view name, bool value);
    JsonFieldWriter& Write(std::string_view name, int value);
    JsonFieldWriter& Write(std::string_view name, std::int64_t value);
    JsonFieldWriter& Write(std::string_view name, float value);
    JsonFieldWriter& Write(std::string_view name, double value);
    JsonFieldWriter& Write(std::string_view name, std::string_view value);
    JsonFieldWriter& Write(std::string_view name, const char* value) {
        return Write(name, std::string_view(value));
    }
    JsonFieldWriter& Write(std::string_view name, const std::vector<int>& values);
    JsonFieldWriter& Write(std::string_view name, const std::vector<float>& values);
    JsonFieldWriter& Write(std::string_view name, const std::vector<std::string>& values);
    JsonFieldWriter& WriteNull(std::string_view name);
    JsonFieldWriter& WriteJson(std::string_view name, const nlohmann::ordered_json& value);
    JsonFieldWriter& Object(std::string_view name, const ObjectFn& fn);
    JsonFieldWriter& Array(std::string_view name, size_t count, const ElementFn& fn);

    const nlohmann::ordered_json& value() const { return *target_; }
    std::string ToString() const;        // compact
    std::string ToPrettyString() const;  // 4-space indent

    // The double whose shortest text is the float's shortest text.
    static double FloatToDouble(float value);

private:
    explicit JsonFieldWriter(nlohmann::ordered_json* target);
    std::unique_ptr<nlohmann::ordered_json> owned_;
    nlohmann::ordered_json* target_;
};

}  // namespace engine
