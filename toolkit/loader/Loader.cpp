/*
 * Gives Loader its own target name and loading flag, built on first use, and passes requests to
 * the shared overlay code.
 */
#include "toolkit/loader/Loader.h"

LoaderOverlay::ClassWide& Loader::classWide() {
    static ClassWide state;
    return state;
}

void Loader::LoadScene(const std::string& sceneName) {
    RequestLoad(classWide(), sceneName, "Loader");
}

bool Loader::IsLoading() {
    return classWide().loading;
}

std::string Loader::GetCurrentScene() {
    return classWide().nextScene;
}

void Loader::ResetClassState() {
    classWide() = ClassWide{};
}
