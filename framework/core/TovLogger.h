#pragma once
// The framework logger: every framework, advertisement and cross-promotion line goes
// through it, so the whole framework's output switches on and off at once. On from its
// first use (and after every new World) until someone calls Enabled(false).
// A tagged line is "<tag>: <message>"; framework classes tag with ColorTag(colour, type name).
#include <concepts>
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Log.h"

namespace engine {
class Object;
}

class TovLogger {
public:
    // Any message written as its text; a missing one (null text, empty optional) as "Null".
    struct Message {
        std::string text;
        Message(std::nullptr_t) : text("Null") {}
        Message(const char* s) : text(s ? s : "Null") {}
        Message(std::string_view s) : text(s) {}
        Message(const std::string& s) : text(s) {}
        Message(std::string&& s) : text(std::move(s)) {}
        Message(const std::optional<std::string>& s) : text(s ? *s : std::string("Null")) {}
        Message(bool b) : text(b ? "True" : "False") {}
        template <class T>
            requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
        Message(T value) : text(std::to_string(value)) {}
    };

    static bool IsEnabled();
    static void Enabled(bool isEnable);

    static void Log(Message message);
    static void Log(std::string_view tag, Message message);
    static void Log(engine::LogType logType, Message message);
    static void Log(std::string_view tag, Message message, const engine::Object* context);
    static void Log(engine::LogType logType, std::string_view tag, Message message);
    static void Log(engine::LogType logType, Message message, const engine::Object* context);
    static void Log(engine::LogType logType, std::string_view tag, Message message, const engine::Object* context);

    static void LogError(std::string_view tag, Message message);
    static void LogError(std::string_view tag, Message message, const engine::Object* context);
    static void LogWarning(std::string_view tag, Message message);
    static void LogWarning(std::string_view tag, Message message, const engine::Object* context);

    static void LogException(const std::exception& exception);
    static void LogException(const std::exception& exception, const engine::Object* context);

    // "<color=" + colour + ">" + typeName + "</color>".
    static std::string ColorTag(std::string_view colour, std::string_view typeName);
};
