#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

AudioSystem::AudioSystem() {
    AudioMixer::Instance().Clear();
}
AudioSystem::~AudioSystem() {
    AudioMixer::Instance().Clear();
}

void AudioSystem::AddSource(AudioSource* source) {
    sources_.push_back(source);
}
void AudioSystem::AddListener(AudioListener* listener) {
    listeners_.push_back(listener);
}

AudioListener* AudioSystem::activeListener() const {
    for (const auto& l : listeners_) {
        AudioListener* listener = l.Get();
        if (listener && !listener->IsDestroying() && listener->isActiveAndEnabled())
            return listener;
    }
    return nullptr;
}

float AudioSystem::Attenuation(const AudioSource& source) const {
    return Attenuation(source, activeListener());
}

float AudioSystem::Attenuation(const AudioSource& source, const AudioListener* listener) const {
    const float blend = Mathf::Clamp01(source.spatialBlend);
    if (blend <= 0)
        return 1.0f;
    if (!listener)
        return 1.0f;
    const float d = Vec3::Distance(source.transform()->position(), listener->transform()->position());
    const float minD = std::max(source.minDistance, 1e-4f);
    const float maxD = std::max(source.maxDistance, minD);
    float g = 1;
    if (source.rolloffMode == AudioRolloffMode::Linear) {
        g = maxD > minD ? 1.0f - Mathf::Clamp01((d - minD) / (maxD - minD)) : (d <= minD ? 1.0f : 0.0f);
    } else {
        g = d <= minD ? 1.0f : minD / std::min(d, maxD);
    }
    return 1.0f + (g - 1.0f) * blend;
}

void AudioSystem::EndFrame() {
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
    const double dt = Time::unscaledDeltaTime();
    const bool paused = AudioListener::pause();
    for (const auto& ref : sources_) {
        AudioSource* s = ref.Get();
        if (!s || (paused && !s->ignoreListenerPause))
            continue;
        s->Advance(dt);
    }
    SubmitVoices();
}

void AudioSystem::SubmitVoices() {
    std::vector<AudioMixer::Voice>& voices = voices_;
    voices.clear();
    const bool paused = AudioListener::pause();
    // No game code runs below: one listener for the whole pass.
    const AudioListener* listener = activeListener();
    for (const auto& ref : sources_) {
        AudioSource* s = ref.Get();
        if (!s)
            continue;
        const bool sounds = s->running() && s->clip();
        if (!sounds && s->oneShots().empty())
            continue;  // nothing to hear: no state or gain to work out
        if (s->IsDestroying() || !s->isActiveAndEnabled())
            continue;
        const float base = s->mute ? 0.0f : Mathf::Clamp01(s->volume) * Attenuation(*s, listener);
        const bool held = s->paused() || (paused && !s->ignoreListenerPause);
        const uint64_t sourceKey = static_cast<uint64_t>(s->id().index) << 32;
        if (sounds) {
            const AudioClipPtr& c = s->clip();
            voices.push_back({sourceKey, s->serial(), c->data(), c->channels(), c->frequency(), s->time(),
                              base, s->pitch, s->loop, !held});
        }
        for (const auto& shot : s->oneShots()) {
            voices.push_back({sourceKey | shot.id, 0, shot.clip->data(), shot.clip->channels(),
                              shot.clip->frequency(), shot.time, base * shot.volumeScale, s->pitch, false,
                              !held});
        }
    }
    // Pause of the listener silences the whole mix except the sources that ignore it.
    AudioMixer::Instance().Submit(voices, AudioListener::volume(), false);
    voices.clear();  // the clips' samples are the mixer's to hold now
}

void RegisterAudioClasses() {
    ClassRegistry::Register<AudioSource, Behaviour>("AudioSource");
    ClassRegistry::Register<AudioListener, Behaviour>("AudioListener");
}

}  // namespace engine
