#pragma once
// The game's scene-change overlay controller. Its class-wide flag (IsLoading) is the
// one signal in the game that a scene change is in progress.
#include <string>

#include "toolkit/loader/LoaderOverlay.h"

class LoaderSplash : public LoaderOverlay {
public:
    LoaderSplash() : LoaderOverlay(classWide(), false) {}

    // Sets the target and the loading flag and adds the overlay scene "loader".
    static void LoadScene(const std::string& sceneName);
    // True from LoadScene until the out-animation has ended.
    static bool IsLoading();
    static std::string GetCurrentScene();

    static void ResetClassState();

private:
    static ClassWide& classWide();
};
