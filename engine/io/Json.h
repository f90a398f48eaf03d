#pragma once
// JSON text <-> trees and records, on nlohmann-json. Objects keep their insertion order
// (ordered_json), because some files and logs show keys in the order they were written.
// Nothing here throws: parse and type errors come back as text naming the field's path.
// Include <nlohmann/json.hpp> only in the .cpp files that walk trees themselves.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/io/JsonFieldReader.h"
#include "engine/io/JsonFieldWriter.h"

namespace engine {

using JsonValue = nlohmann::ordered_json;

class Json {
public:
    // Deeper nesting is refused before parsing: writing and destroying trees recurse.
    static constexpr int kMaxDepth = 512;

    // Parses a whole document into out (replaced). On failure out is null and error holds
    // e.g. "line 1, column 9: syntax error while parsing object - unexpected '}'".
    static bool Parse(std::string_view text, JsonValue& out, std::string* error = nullptr);
    // Whether the text nests arrays and objects at most maxDepth deep (strings skipped):
    // for the few readers that parse with nlohmann directly.
    static bool NestingWithin(std::string_view text, int maxDepth = kMaxDepth);

    // Compact ("{"a":1}") and 4-space indented writing. Invalid UTF-8 in strings is
    // replaced by U+FFFD rather than failing.
    static std::string Write(const JsonValue& value);
    static std::string WritePretty(const JsonValue& value);

    // Parses text and hands its top-level object to read. Missing fields keep their
    // defaults; the first error (parse error, not an object, a field of the wrong type)
    // is returned through error and the result is false.
    static bool ReadRecord(std::string_view text, const JsonFieldReader::ObjectFn& read,
                           std::string* error = nullptr);

    // "null", "boolean", "number", "string", "array", "object".
    static const char* TypeName(const JsonValue& value);
};

}  // namespace engine
