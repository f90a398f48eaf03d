#pragma once
// A scene-loaded hook a Windows build may replace and call; this build does neither.
#include <functional>

class WindowsGateway {
public:
    static inline std::function<void()> SceneLoaded = [] {};
};
