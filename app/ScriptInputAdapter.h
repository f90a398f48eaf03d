#pragma once
// Binds a script's input to the engine: finger 0 is the left mouse button (the input
// system turns it into finger 0 where the platform is a touch device, as the window
// does), other fingers are real fingers; keys by engine key name ("escape", "space",
// "left_shift" for "left shift").
#include <functional>

#include "app/ScriptRunner.h"
#include "engine/input/KeyCode.h"

namespace app {

class ScriptInputAdapter : public ScriptInput {
public:
    std::function<void(const std::string&)> onScreenshot;
    std::function<void()> onQuit;

    // The engine key for a script's key name; KeyCode::None when unknown.
    static engine::KeyCode KeyFromName(const std::string& name);

    void TouchDown(int finger, engine::Vector2 position) override;
    void TouchMove(int finger, engine::Vector2 position) override;
    void TouchUp(int finger, engine::Vector2 position) override;
    void KeyDown(const std::string& key) override;
    void KeyUp(const std::string& key) override;
    void SetTilt(engine::Vector3 acceleration) override;
    std::optional<engine::Vector2> ObjectScreenPosition(const std::string& name) override;
    bool ObjectShown(const std::string& name) override;
    void Screenshot(const std::string& file) override;
    void Quit() override;
    void Error(const std::string& message) override;
};

}  // namespace app
