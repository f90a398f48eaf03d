/*
 * Keeps LoaderSplash's target name and loading flag apart from Loader's and passes scene requests
 * to the shared overlay code.
 */
#include "toolkit/loader/LoaderSplash.h"

LoaderOverlay::ClassWide& LoaderSplash::classWide() {
    static ClassWide state;
    return state;
}

void LoaderSplash::LoadScene(const std::string& sceneName) {
    RequestLoad(classWide(), sceneName, "LoaderSplash");
}

bool LoaderSplash::IsLoading() {
    return classWide().loading;
}

std::string LoaderSplash::GetCurrentScene() {
    return classWide().nextScene;
}

void LoaderSplash::ResetClassState() {
    classWide() = ClassWide{};
}
