/*
 * Funnels the TovLogger overloads for text into two helpers, Write for a plain message and
 * WriteTagged for a tagged one, which test one shared switch and hand the line to a
 * TovLoggerHandler. LogException tests the same switch itself and takes the handler's separate
 * path for exceptions.
 */
#include "framework/core/TovLogger.h"

#include <vector>

#include "engine/core/World.h"
#include "framework/core/TovLoggerHandler.h"

namespace {

// The framework's own engine logger: a switch and its handler. Only the switch changes.
struct FrameworkLogger {
    bool logEnabled = true;
    Tov::Base::TovLoggerHandler handler;
};

FrameworkLogger& Logger() {
    static FrameworkLogger logger;
    static const bool registered = [] {
        // Runs at a world reset, so an Enabled(false) does not carry over into the next world.
        engine::ResetRegistry::Add([] { logger.logEnabled = true; });
        return true;
    }();
    (void)registered;
    return logger;
}

void Write(engine::LogType logType, const std::string& message, const engine::Object* context) {
    FrameworkLogger& logger = Logger();
    // The message is already text by now: a disabled logger saves the formatting and the output,
    // not the conversion.
    if (!logger.logEnabled)
        return;
    // The message goes in as an argument, not as the format, so braces inside it are written as
    // they stand.
    logger.handler.LogFormat(logType, context, "{0}", {message});
}

void WriteTagged(engine::LogType logType, std::string_view tag, const std::string& message,
                 const engine::Object* context) {
    FrameworkLogger& logger = Logger();
    if (!logger.logEnabled)
        return;
    // The tag is copied because the argument list holds strings. Tag "Shop" and message "ready"
    // give "Shop: ready"; an empty tag still leaves ": ready".
    logger.handler.LogFormat(logType, context, "{0}: {1}", {std::string(tag), message});
}

}  // namespace

bool TovLogger::IsEnabled() {
    return Logger().logEnabled;
}

void TovLogger::Enabled(bool isEnable) {
    Logger().logEnabled = isEnable;
}

void TovLogger::Log(Message message) {
    Write(engine::LogType::Log, message.text, nullptr);
}

void TovLogger::Log(std::string_view tag, Message message) {
    WriteTagged(engine::LogType::Log, tag, message.text, nullptr);
}

void TovLogger::Log(engine::LogType logType, Message message) {
    Write(logType, message.text, nullptr);
}

// The context reaches the handler, whose LogFormat does not use it, so the written line is the
// same as without one.
void TovLogger::Log(std::string_view tag, Message message, const engine::Object* context) {
    WriteTagged(engine::LogType::Log, tag, message.text, context);
}

void TovLogger::Log(engine::LogType logType, std::string_view tag, Message message) {
    WriteTagged(logType, tag, message.text, nullptr);
}

void TovLogger::Log(engine::LogType logType, Message message, const engine::Object* context) {
    Write(logType, message.text, context);
}

void TovLogger::Log(engine::LogType logType, std::string_view tag, Message message, const engine::Object* context) {
    WriteTagged(logType, tag, message.text, context);
}

// Errors obey the switch as well: while the logger is off, they are dropped like ordinary lines.
void TovLogger::LogError(std::string_view tag, Message message) {
    WriteTagged(engine::LogType::Error, tag, message.text, nullptr);
}

void TovLogger::LogError(std::string_view tag, Message message, const engine::Object* context) {
    WriteTagged(engine::LogType::Error, tag, message.text, context);
}

void TovLogger::LogWarning(std::string_view tag, Message message) {
    WriteTagged(engine::LogType::Warning, tag, message.text, nullptr);
}

void TovLogger::LogWarning(std::string_view tag, Message message, const engine::Object* context) {
    WriteTagged(engine::LogType::Warning, tag, message.text, context);
}

void TovLogger::LogException(const std::exception& exception) {
    LogException(exception, nullptr);
}

// Goes past Write because the handler takes the exception itself and reads its text from what();
// no tag is added.
void TovLogger::LogException(const std::exception& exception, const engine::Object* context) {
    FrameworkLogger& logger = Logger();
    if (!logger.logEnabled)
        return;
    logger.handler.LogException(exception, context);
}

// Both parts are joined unchanged, without escaping. The result is an ordinary string to pass as
// the tag of the overloads above, so the colour markup becomes part of the line.
std::string TovLogger::ColorTag(std::string_view colour, std::string_view typeName) {
    std::string tag = "<color=";
    tag += colour;
    tag += '>';
    tag += typeName;
    tag += "</color>";
    return tag;
}
