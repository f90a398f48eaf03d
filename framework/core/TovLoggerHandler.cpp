/*
 * Fills numbered placeholders in a format string and writes the result to the engine's debug log;
 * exceptions are written there by their what() text.
 */
#include "framework/core/TovLoggerHandler.h"

namespace Tov::Base {

std::string TovLoggerHandler::Format(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 32);
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '{') {
            size_t close = format.find('}', i + 1);
            // Allows one to three characters between the braces: "{12}" has a distance of 3 and
            // passes, while "{}" and "{1234}" (distance 5) stay literal.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 4) {
                size_t index = 0;
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) {
                    if (format[k] < '0' || format[k] > '9') {
                        digits = false;
                        break;
                    }
                    index = index * 10 + static_cast<size_t>(format[k] - '0');
                }
                if (digits && index < args.size()) {
                    out += args[index];
                    // Continues after the placeholder, so the inserted argument is never scanned
                    // for placeholders itself.
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unresolved brace, as in "{x}" or an index beyond args, is copied as plain text.
        out += c;
        ++i;
    }
    return out;
}

void TovLoggerHandler::LogFormat(engine::LogType logType, const engine::Object* /*context*/,
                                 std::string_view format, const std::vector<std::string>& args) {
    engine::Debug::Write(logType, Format(format, args));
}

void TovLoggerHandler::LogException(const std::exception& exception, const engine::Object* /*context*/) {
    engine::Debug::LogException(exception.what());
}

}  // namespace Tov::Base
