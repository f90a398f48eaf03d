/*
 * Hands out audio sources per clip, reusing the first idle one and otherwise building a child
 * object with a source, a volume control and a random pitch. Lists grow only in GetSource, which
 * also erases destroyed entries; the stopping methods just skip them. A source counts as busy only
 * while it plays, so one that the caller has not yet played can be handed out again.
 */
#include "toolkit/audio/AudioPool.h"

#include "engine/core/GameObject.h"
#include "toolkit/audio/AudioRandomPitch.h"
#include "toolkit/audio/AudioVolumeControl.h"

engine::AudioSource* AudioPool::GetSource(const engine::AudioClipPtr& clip) {
    return GetSource(clip, 1.0f, engine::AudioRolloffMode::Linear);
}

engine::AudioSource* AudioPool::GetSource(const engine::AudioClipPtr& clip, float rollOfDistance,
                                          engine::AudioRolloffMode rolloffMode) {
    auto& list = clip2list[clip];
    // A source destroyed by someone else is no longer the pool's.
    std::erase_if(list, [](const engine::Ref<engine::AudioSource>& s) { return !s; });
    for (auto& s : list)
        if (!s->isPlaying())
            return s.Get();
    // With maxPlaying at 6, a seventh request while six sources play gets null, so callers must
    // check the result.
    if (static_cast<int>(list.size()) >= maxPlaying)
        return nullptr;

    engine::GameObject* child =
        engine::GameObject::Create(clip ? clip->name() : std::string("AudioPool source"), transform());
    auto* source = child->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->SetClip(clip);
    source->rolloffMode = rolloffMode;
    source->maxDistance = rollOfDistance;
    child->AddComponent<AudioVolumeControl>();
    auto* pitch = child->AddComponent<AudioRandomPitch>();
    pitch->minPitch = minPitch;
    pitch->maxPitch = maxPitch;
    list.emplace_back(source);
    return source;
}

void AudioPool::StopAllSounds() {
    for (auto& [clip, list] : clip2list)
        for (auto& s : list)
            if (s)
                s->Stop();
}

bool AudioPool::Stop(const engine::AudioClipPtr& clip) {
    auto it = clip2list.find(clip);
    if (it == clip2list.end())
        return false;
    for (auto& s : it->second)
        if (s && s->isPlaying()) {
            s->Stop();
            return true;
        }
    return false;
}
