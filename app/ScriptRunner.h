#pragma once
// Replays an input script frame by frame. The app calls Tick before each frame's
// step with the simulated time at the start of that frame; the runner turns the
// current command into presses, moves and releases on the ScriptInput.
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/math/Math.h"

namespace app {

// What a script drives; the app binds it to the engine's input injector.
class ScriptInput {
public:
    virtual ~ScriptInput() = default;
    virtual void TouchDown(int finger, engine::Vector2 position) = 0;
    virtual void TouchMove(int finger, engine::Vector2 position) = 0;
    virtual void TouchUp(int finger, engine::Vector2 position) = 0;
    virtual void KeyDown(const std::string& key) = 0;
    virtual void KeyUp(const std::string& key) = 0;
    virtual void SetTilt(engine::Vector3 acceleration) = 0;
    // Screen position of an object (name or @Type) for the *obj commands; none if not found.
    virtual std::optional<engine::Vector2> ObjectScreenPosition(const std::string& name) = 0;
    // Whether an object of that name is active and has a screen position (waitobj).
    virtual bool ObjectShown(const std::string& name) { return ObjectScreenPosition(name).has_value(); }
    virtual void Screenshot(const std::string& file) = 0;
    virtual void Quit() = 0;
    virtual void Error(const std::string& message) = 0;
};

class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptCommand> commands, ScriptInput& input);

    void Tick(double now);
    // Every log line of the run, for waitlog.
    void OnLog(const std::string& line);
    bool done() const { return index_ >= commands_.size(); }
    bool quitRequested() const { return quit_; }
    // Steps that failed so far (a missing object, a waitlog time-out).
    int failures() const { return failures_; }

private:
    enum class Stage { Start, Pressed, Released };
    bool Step(double now, const ScriptCommand& cmd);  // true: command finished
    void Finish();
    void Failed(const std::string& message);
    bool TimedOut(double elapsed, const ScriptCommand& cmd, const std::string& where, const char* suffix);
    void Matched(size_t index);

    std::vector<ScriptCommand> commands_;
    ScriptInput& input_;
    size_t index_ = 0;
    Stage stage_ = Stage::Start;
    bool started_ = false;
    double startTime_ = 0;
    engine::Vector2 from_{0}, to_{0};
    bool pressedThisTick_ = false;
    bool releasedThisTick_ = false;
    bool quit_ = false;
    int failures_ = 0;
    // Log lines since the previous waitlog matched (or since the script started), so
    // that a waitlog sees what earlier commands caused, but not what it matched before.
    std::vector<std::string> lines_;
};

}  // namespace app
