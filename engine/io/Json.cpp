/*
 * Parses JSON text into ordered trees, writes trees back as text and runs a field reader over a
 * parsed document. Parse scans the nesting depth before nlohmann builds anything, and turns the
 * library's exceptions into a false result with a shortened message. ReadRecord chains Parse with
 * a JsonFieldReader, so syntax and field errors reach the caller the same way.
 */
#include "engine/io/Json.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Nesting depth outside strings; stops counting once the limit is passed.
bool DepthWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        // Brackets inside strings do not count. The escaped flag keeps a quote after a backslash
        // from ending the string, and lets a double backslash cancel itself.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With limit 2, "[[1]]" passes and "[[[" fails at its third bracket. Whether brackets
            // match is left to the parser.
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// "[json.exception.parse_error.101] parse error at line 1, column 9: ..." -> "line 1, column 9: ..."
std::string CleanMessage(const char* what) {
    std::string message(what);
    if (message.rfind("[json.exception.", 0) == 0) {
        size_t close = message.find("] ");
        if (close != std::string::npos)
            message.erase(0, close + 2);
    }
    const std::string prefix = "parse error at ";
    if (message.rfind(prefix, 0) == 0)
        message.erase(0, prefix.size());
    return message;
}

}  // namespace

bool Json::NestingWithin(std::string_view text, int maxDepth) { return DepthWithin(text, maxDepth); }

bool Json::Parse(std::string_view text, JsonValue& out, std::string* error) {
    out = nullptr;
    if (!DepthWithin(text, kMaxDepth)) {
        if (error)
            *error = "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    try {
        out = JsonValue::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        out = nullptr;
        if (error)
            *error = CleanMessage(e.what());
        return false;
    }
    if (error)
        error->clear();
    return true;
}

std::string Json::Write(const JsonValue& value) {
    // -1 means no line breaks, and false leaves non-ASCII characters as UTF-8 instead of escaping
    // them.
    return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

std::string Json::WritePretty(const JsonValue& value) {
    return value.dump(4, ' ', false, nlohmann::detail::error_handler_t::replace);
}

bool Json::ReadRecord(std::string_view text, const JsonFieldReader::ObjectFn& read, std::string* error) {
    JsonValue tree;
    if (!Parse(text, tree, error))
        return false;
    // The reader only refers to tree, so tree has to outlive it. If the top level is not an
    // object, the constructor has already recorded the error and read is skipped.
    JsonFieldReader reader(tree);
    if (reader.ok())
        read(reader);
    if (error)
        *error = reader.error();
    return reader.ok();
}

const char* Json::TypeName(const JsonValue& value) {
    return value.type_name();
}

}  // namespace engine
