#pragma once
// The input script format: one command a line, '#' starts a comment.
//   wait S | tap X Y | hold X Y S | drag X1 Y1 X2 Y2 S | key NAME | keydown NAME | keyup NAME
//   tilt X Y Z | tapobj NAME | holdobj NAME S | dragobj NAME DX DY S | waitlog TEXT S
//   screenshot FILE | quit
// Positions are screen pixels with the origin bottom-left; times are simulated seconds.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Tap,
        Hold,
        Drag,
        Key,
        KeyDown,
        KeyUp,
        Tilt,
        TapObj,
        HoldObj,
        DragObj,
        WaitLog,
        WaitObj,
        WaitFile,
        Screenshot,
        Quit
    };
    Kind kind = Kind::Wait;
    int line = 0;
    // Positions, offsets, tilt, in the order the command lists them.
    std::vector<float> numbers;
    float seconds = 0;
    // Key name, object name (or @Type), log text, or file.
    std::string text;
};

class InputScript {
public:
    // Returns none and sets *error ("line N: ...") on an unknown command or bad line.
    // keyKnown, when set, rejects key names it does not know.
    static std::optional<std::vector<ScriptCommand>> Parse(
        std::string_view text, std::string* error,
        const std::function<bool(const std::string&)>& keyKnown = nullptr);
    static const char* Name(ScriptCommand::Kind kind);
};

}  // namespace app
