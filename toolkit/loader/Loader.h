#pragma once
// The overlay controller's twin with class-wide state of its own. Before the pop-in it
// checks the logo and stops there when it is missing.
#include <string>

#include "toolkit/loader/LoaderOverlay.h"

class Loader : public LoaderOverlay {
public:
    Loader() : LoaderOverlay(classWide(), true) {}

    static void LoadScene(const std::string& sceneName);
    static bool IsLoading();
    static std::string GetCurrentScene();

    static void ResetClassState();

private:
    static ClassWide& classWide();
};
