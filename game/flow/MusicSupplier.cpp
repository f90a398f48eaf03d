/*
 * Picks a clip name by exact match first and by substring last, and wraps that lookup in a static
 * supplier whose reference stays valid until exit.
 */
#include "game/flow/MusicSupplier.h"

std::string MusicSupplier::SupplyForScene(const std::string& sceneName) {
    if (sceneName == "newdriving")
        return "TovB_Background Track v.3";
    if (sceneName == "splashscreen")
        return "TovB_Splash Screen Music";
    if (sceneName.find("minigame") != std::string::npos)
        return "TovB_Mini Games Track";
    return {};
}

const MusicClipNameSupplier& MusicSupplier::Supplier() {
    static const MusicClipNameSupplier supplier = &MusicSupplier::SupplyForScene;
    return supplier;
}
