#pragma once
// The framework logger's sink: formatted lines go straight to the engine log, so the
// framework's own switch is the only one that filters them.
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
class Object;
}

namespace Tov::Base {

class TovLoggerHandler {
public:
    // "{0}", "{1}", ... in format are replaced by args; an index without an argument stays as written.
    void LogFormat(engine::LogType logType, const engine::Object* context, std::string_view format,
                   const std::vector<std::string>& args);
    void LogException(const std::exception& exception, const engine::Object* context);

    static std::string Format(std::string_view format, const std::vector<std::string>& args);
};

}  // namespace Tov::Base
