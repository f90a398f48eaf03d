/*
 * Carries out the actions of a script by passing them to the engine's input injector, the object
 * locator, the log and two callbacks. It keeps no input state of its own: the caller must pair
 * each press with its release. Key names are resolved again at every press and release, and object
 * names are looked up at every query, so a position follows the object as it is at that moment.
 */
#include "app/ScriptInputAdapter.h"

#include <algorithm>

#include "app/ObjectLocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputInjector.h"

namespace app {

using engine::InputInjector;

// The name is tried as written first, and only a failure leads to the second try with spaces for
// underscores.
engine::KeyCode ScriptInputAdapter::KeyFromName(const std::string& name) {
    engine::KeyCode k = engine::KeyCodeFromName(name);
    if (k != engine::KeyCode::None)
        return k;
    std::string spaced = name;
    std::replace(spaced.begin(), spaced.end(), '_', ' ');
    return engine::KeyCodeFromName(spaced);
}

void ScriptInputAdapter::TouchDown(int finger, engine::Vector2 p) {
    if (finger == 0) {
        // The pointer moves before the button changes, so the press happens at p and not where the
        // pointer was left.
        InputInjector::MouseMove(p);
        InputInjector::MouseButton(0, true);
    } else {
        InputInjector::PressFinger(finger, p);
    }
}

void ScriptInputAdapter::TouchMove(int finger, engine::Vector2 p) {
    if (finger == 0)
        InputInjector::MouseMove(p);
    else
        InputInjector::MoveFinger(finger, p);
}

void ScriptInputAdapter::TouchUp(int finger, engine::Vector2 p) {
    if (finger == 0) {
        // Moving first makes the release land at p even if no move to that point came before it.
        InputInjector::MouseMove(p);
        InputInjector::MouseButton(0, false);
    } else {
        InputInjector::ReleaseFinger(finger, p);
    }
}

void ScriptInputAdapter::KeyDown(const std::string& key) {
    InputInjector::Key(KeyFromName(key), true);
}

void ScriptInputAdapter::KeyUp(const std::string& key) {
    InputInjector::Key(KeyFromName(key), false);
}

void ScriptInputAdapter::SetTilt(engine::Vector3 a) {
    InputInjector::SetAcceleration(a);
}

std::optional<engine::Vector2> ScriptInputAdapter::ObjectScreenPosition(const std::string& name) {
    engine::GameObject* go = ObjectLocator::Find(name);
    if (!go)
        return std::nullopt;
    return ObjectLocator::ScreenPosition(*go);
}

// Stricter than the base class version, which asks for a position only: an inactive object can
// have one and still does not count as shown here.
bool ScriptInputAdapter::ObjectShown(const std::string& name) {
    engine::GameObject* go = ObjectLocator::Find(name);
    return go && go->activeInHierarchy() && ObjectLocator::ScreenPosition(*go).has_value();
}

// With no callback set the request is dropped, and the script carries on as if it had been served.
void ScriptInputAdapter::Screenshot(const std::string& file) {
    if (onScreenshot)
        onScreenshot(file);
}

void ScriptInputAdapter::Quit() {
    if (onQuit)
        onQuit();
}

void ScriptInputAdapter::Error(const std::string& message) {
    engine::Debug::LogError(message);
}

}  // namespace app
