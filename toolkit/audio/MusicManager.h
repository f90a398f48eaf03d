#pragma once
// One looping music track across scene changes: a new track cross-fades in while every
// earlier one fades out and is destroyed. Clips are the resources "music/" + name.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "toolkit/audio/MusicClipNameSupplier.h"

class MusicManager {
public:
    static constexpr float NormalFadeDuration = 3.0f;

    // Given to each new player's volume control.
    static float maxVolume;

    static void SetClipNameSupplier(MusicClipNameSupplier supplier);
    static const MusicClipNameSupplier& clipSupplier();

    // Without a supplier nothing happens and the old music keeps playing.
    static void StartMusicFor(const std::string& sceneName);
    static void StartMusicFor(const std::string& sceneName, bool useMusicVolume, float normalizedStartTime,
                              float fadeDuration);

    // A clip without a resource still makes a (silent) player, so the old music fades
    // out. Asking again for the playing track starts a second player of it.
    static void PlayClip(const std::string& clipName);
    static void PlayClip(const std::string& clipName, bool useMusicVolume, float normalizedStartTime,
                         float fadeDuration);

    // The current player (at most one after each start); dead entries read as none.
    static const std::vector<engine::Ref<engine::GameObject>>& activeMusic();

    static void ResetClassState();
};
