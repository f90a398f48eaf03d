#pragma once
// Reads the fields of one JSON object by name into a record. A missing key (or a null value)
// leaves the target unchanged, so targets start at their defaults; unknown keys are ignored.
// A present value of the wrong type leaves the target unchanged and records an error naming
// the field's path: "a.b[2].c: type must be number, but is string". Nested objects and arrays
// of objects are read through child readers that report into the same error list.
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonFieldReader {
public:
    using ObjectFn = std::function<void(JsonFieldReader&)>;
    using ElementFn = std::function<void(JsonFieldReader&, size_t index)>;

    // path prefixes the error messages; empty at the top of a document.
    explicit JsonFieldReader(const nlohmann::ordered_json& value, std::string path = {});
    JsonFieldReader(const JsonFieldReader&) = delete;
    JsonFieldReader& operator=(const JsonFieldReader&) = delete;

    bool Has(std::string_view name) const;
    // The raw value of a field, or nullptr when missing (for fields kept as JSON).
    const nlohmann::ordered_json* Get(std::string_view name) const;

    // Integers accept whole numbers in range only (3.9 and 1e20 are errors, 3.0 is 3).
    JsonFieldReader& Read(std::string_view name, bool& out);
    JsonFieldReader& Read(std::string_view name, int& out);
    JsonFieldReader& Read(std::string_view name, std::int64_t& out);
    JsonFieldReader& Read(std::string_view name, float& out);
    JsonFieldReader& Read(std::string_view name, double& out);
    JsonFieldReader& Read(std::string_view name, std::string& out);
    // Arrays of scalars: replaced as a whole only when every element has the right type.
    JsonFieldReader& Read(std::string_view name, std::vector<int>& out);
    JsonFieldReader& Read(std::string_view name, std::vector<float>& out);
    JsonFieldReader& Read(std::string_view name, std::vector<std::string>& out);

    // A nested object: fn is called only when the field is present and an object.
    JsonFieldReader& Object(std::string_view name, const ObjectFn& fn);
    // An array of objects: fn is called for each element that is an object, in order;
    // other elements are errors ("list[1]: type must be object, but is number").
    JsonFieldReader& Array(std::string_view name, const ElementFn& fn);

    bool ok() const { return errors_->empty(); }
    const std::string& error() const;  // the first error, empty when ok
    const std::vector<std::string>& errors() const { return *errors_; }
    const std::string& path() const { return path_; }

private:
    JsonFieldReader(const nlohmann::ordered_json& value, std::string path, std::vector<std::string>* errors);
    std::string FieldPath(std::string_view name) const;
    const nlohmann::ordered_json* Present(std::string_view name) const;
    void Fail(const std::string& path, const std::string& message);

    const nlohmann::ordered_json& value_;
    std::string path_;
    std::vector<std::string> ownErrors_;
    std::vector<std::string>* errors_;
};

}  // namespace engine
