/*
 * Plays music by building a fresh looping player object for each request, which survives scene
 * loads and fades in from silence. StartMusicFor turns a scene name into a clip name through the
 * installed supplier and hands it to PlayClip, which does the work. The class state keeps the
 * supplier and the current player, so that PlayClip can find the old player and fade it out over
 * the same duration. The players' volume controls then run the fades on their own.
 */
#include "toolkit/audio/MusicManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "toolkit/audio/AudioVolumeControl.h"

namespace {

struct ClassState {
    std::vector<engine::Ref<engine::GameObject>> activeMusic;
    MusicClipNameSupplier supplier;
};

ClassState& State() {
    static ClassState state;
    return state;
}

}  // namespace

float MusicManager::maxVolume = 1.0f;

void MusicManager::ResetClassState() {
    State() = ClassState{};
    maxVolume = 1.0f;
}

void MusicManager::SetClipNameSupplier(MusicClipNameSupplier supplier) {
    State().supplier = std::move(supplier);
}

const MusicClipNameSupplier& MusicManager::clipSupplier() {
    return State().supplier;
}

const std::vector<engine::Ref<engine::GameObject>>& MusicManager::activeMusic() {
    return State().activeMusic;
}

void MusicManager::StartMusicFor(const std::string& sceneName) {
    StartMusicFor(sceneName, true, 0.0f, NormalFadeDuration);
}

void MusicManager::StartMusicFor(const std::string& sceneName, bool useMusicVolume, float normalizedStartTime,
                                 float fadeDuration) {
    // Copied: the supplier may install another one while it runs.
    MusicClipNameSupplier supplier = State().supplier;
    if (!supplier)
        return;
    PlayClip(supplier(sceneName), useMusicVolume, normalizedStartTime, fadeDuration);
}

void MusicManager::PlayClip(const std::string& clipName) {
    PlayClip(clipName, true, 0.0f, NormalFadeDuration);
}

void MusicManager::PlayClip(const std::string& clipName, bool useMusicVolume, float normalizedStartTime,
                            float fadeDuration) {
    // An empty name has no clip: the new player is silent and the old music fades out.
    engine::AudioClipPtr clip = clipName.empty() ? nullptr : engine::AudioClip::Load("music/" + clipName);
    // The loader names a clip after the name's last segment less anything after a dot,
    // which would cut "Track v.3" short.
    if (clip)
        clip->SetName(clipName);

    engine::GameObject* player = engine::GameObject::Create("music");
    engine::DontDestroyOnLoad(player);
    auto* source = player->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->SetClip(clip);
    source->volume = 0.0f;
    source->loop = true;
    source->Play();
    // The start time is a fraction of the clip: 0.25 of a 120 second track starts at 30 seconds.
    source->SetTime(clip ? clip->length() * normalizedStartTime : 0.0f);

    auto* control = player->AddComponent<AudioVolumeControl>();
    control->isMusic = useMusicVolume;
    control->maxVolume = maxVolume;
    // A new control's fade volume is 1, so without this FadeIn would have no distance to cover.
    control->SetRelativeVolume(0.0f);
    control->FadeIn(fadeDuration);

    for (const auto& old : State().activeMusic) {
        if (!old)
            continue;
        if (auto* oldControl = old->GetComponent<AudioVolumeControl>())
            oldControl->FadeOut(fadeDuration, true);
    }
    // The old player leaves the list while it may still be fading; its own control destroys it
    // when the fade ends.
    State().activeMusic = {engine::Ref<engine::GameObject>(player)};
}
