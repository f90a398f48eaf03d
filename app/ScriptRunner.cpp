#include "app/ScriptRunner.h"

#include <algorithm>
#include <filesystem>

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

// Frame times are sums of dt; compare with a margin far below one frame.
constexpr double kTimeEpsilon = 1e-6;

bool IsPress(Kind k) {
    return k == Kind::Tap || k == Kind::Hold || k == Kind::Drag || k == Kind::TapObj || k == Kind::HoldObj ||
           k == Kind::DragObj || k == Kind::Key;
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, ScriptInput& input)
    : commands_(std::move(commands)), input_(input) {}

void ScriptRunner::OnLog(const std::string& line) {
    lines_.push_back(line);
}

void ScriptRunner::Finish() {
    ++index_;
    stage_ = Stage::Start;
    started_ = false;
}

void ScriptRunner::Failed(const std::string& message) {
    ++failures_;
    input_.Error(message);
}

// A wait that is still waiting when its time is up fails its step; true when it ended.
bool ScriptRunner::TimedOut(double elapsed, const ScriptCommand& cmd, const std::string& where, const char* suffix) {
    if (elapsed + kTimeEpsilon < cmd.seconds)
        return false;
    Failed(where + InputScript::Name(cmd.kind) + " timed out after " + std::to_string(cmd.seconds) +
           " s waiting for '" + cmd.text + "'" + suffix);
    return true;
}

void ScriptRunner::Matched(size_t index) {
    // The next waitlog looks only at what came after this line.
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(index + 1));
}

void ScriptRunner::Tick(double now) {
    pressedThisTick_ = false;
    releasedThisTick_ = false;
    while (!done() && !quit_) {
        const ScriptCommand& cmd = commands_[index_];
        // One press or release of a finger or key per frame, so that phases stay distinct.
        if (stage_ == Stage::Start && IsPress(cmd.kind) && (pressedThisTick_ || releasedThisTick_))
            return;
        if (!Step(now, cmd))
            return;
        const bool shot = cmd.kind == Kind::Screenshot;
        Finish();
        // The shot is of the frame about to run: the next command acts a frame later.
        if (shot)
            return;
    }
}

bool ScriptRunner::Step(double now, const ScriptCommand& cmd) {
    const std::string where = "Script line " + std::to_string(cmd.line) + ": ";
    auto& n = cmd.numbers;
    if (!started_) {
        startTime_ = now;
        started_ = true;
    }
    const double elapsed = now - startTime_;

    switch (cmd.kind) {
        case Kind::Wait:
            return elapsed + kTimeEpsilon >= cmd.seconds;

        case Kind::Tap:
        case Kind::Hold:
        case Kind::Drag:
        case Kind::TapObj:
        case Kind::HoldObj:
        case Kind::DragObj: {
            if (stage_ == Stage::Start) {
                if (cmd.kind == Kind::Tap || cmd.kind == Kind::Hold || cmd.kind == Kind::Drag) {
                    from_ = {n[0], n[1]};
                    to_ = cmd.kind == Kind::Drag ? engine::Vector2(n[2], n[3]) : from_;
                } else {
                    auto p = input_.ObjectScreenPosition(cmd.text);
                    if (!p) {
                        Failed(where + InputScript::Name(cmd.kind) + ": no object '" + cmd.text +
                                     "' on the screen");
                        return true;
                    }
                    from_ = *p;
                    to_ = cmd.kind == Kind::DragObj ? *p + engine::Vector2(n[0], n[1]) : *p;
                }
                input_.TouchDown(0, from_);
                pressedThisTick_ = true;
                stage_ = Stage::Pressed;
                return false;
            }
            if (stage_ == Stage::Pressed) {
                bool isDrag = cmd.kind == Kind::Drag || cmd.kind == Kind::DragObj;
                bool isTap = cmd.kind == Kind::Tap || cmd.kind == Kind::TapObj;
                if (isDrag) {
                    double u = cmd.seconds <= 0 ? 1.0 : std::min(1.0, elapsed / cmd.seconds);
                    if (elapsed + kTimeEpsilon >= cmd.seconds)
                        u = 1.0;
                    input_.TouchMove(0, from_ + (to_ - from_) * static_cast<float>(u));
                    if (u >= 1.0)
                        stage_ = Stage::Released;  // released on the next frame
                    return false;
                }
                if (!isTap && elapsed + kTimeEpsilon < cmd.seconds)
                    return false;
            }
            input_.TouchUp(0, to_);
            releasedThisTick_ = true;
            return true;
        }

        case Kind::Key:
            if (stage_ == Stage::Start) {
                input_.KeyDown(cmd.text);
                pressedThisTick_ = true;
                stage_ = Stage::Pressed;
                return false;
            }
            input_.KeyUp(cmd.text);
            releasedThisTick_ = true;
            return true;

        case Kind::KeyDown:
            input_.KeyDown(cmd.text);
            return true;
        case Kind::KeyUp:
            input_.KeyUp(cmd.text);
            return true;
        case Kind::Tilt:
            input_.SetTilt({n[0], n[1], n[2]});
            return true;

        case Kind::WaitLog: {
            if (stage_ == Stage::Start)
                stage_ = Stage::Pressed;
            for (size_t i = 0; i < lines_.size(); ++i) {
                if (lines_[i].find(cmd.text) != std::string::npos) {
                    Matched(i);
                    return true;
                }
            }
            return TimedOut(elapsed, cmd, where, "");
        }

        case Kind::WaitObj:
            // Until the object is on the screen, as tapobj needs it: what arrives in real
            // time (a loopback answer) takes any number of headless frames.
            if (input_.ObjectShown(cmd.text))
                return true;
            return TimedOut(elapsed, cmd, where, " on the screen");

        case Kind::WaitFile: {
            // A file the run writes when something that comes in real time has come (a
            // download stored in the cache).
            std::error_code ec;
            if (std::filesystem::exists(cmd.text, ec))
                return true;
            return TimedOut(elapsed, cmd, where, "");
        }

        case Kind::Screenshot:
            input_.Screenshot(cmd.text);
            return true;
        case Kind::Quit:
            input_.Quit();
            quit_ = true;
            return true;
    }
    return true;
}

}  // namespace app
