#pragma once
// Maps the music keys of scenes to clip names for the music manager.
#include <string>

#include "toolkit/audio/MusicClipNameSupplier.h"

class MusicSupplier {
public:
    // Ordinal and case-sensitive: "newdriving" and "splashscreen" give their tracks, any
    // other name containing "minigame" the minigame track, everything else no clip ("").
    static std::string SupplyForScene(const std::string& sceneName);
    // The one supplier handed to the music manager, made on first use.
    static const MusicClipNameSupplier& Supplier();
};
