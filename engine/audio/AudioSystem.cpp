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
    // Pooled objects come and go: drop the gone ones whenever the list has doubled.
    if (sources_.size() >= std::max<size_t>(64, 2 * prunedSize_)) {
        std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
        prunedSize_ = sources_.size();
    }
    sources_.push_back(source);
    source->system_ = this;
    source->Wake();  // started before it was taken in
}

void AudioSystem::Wake(AudioSource* source) {
    source->listed_ = true;
    live_.push_back(source);
}

// Every source that may have something under way: the live list, or every source taken in.
template <class F>
void AudioSystem::ForEachSource(F&& f) {
    if (walkAllSources) {
        for (const auto& ref : sources_)
            if (AudioSource* s = ref.Get())
                f(s);
        return;
    }
    for (const auto& ref : live_)
        if (AudioSource* s = ref.Get())
            f(s);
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
    if (walkAllSources) {
        std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
        prunedSize_ = sources_.size();
    }
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
    const double dt = Time::unscaledDeltaTime();
    const bool paused = AudioListener::pause();
    ForEachSource([&](AudioSource* s) {
        if (!paused || s->ignoreListenerPause)
            s->Advance(dt);
    });
    // Stopped, ended and destroyed sources leave the list; a stopped one comes back when
    // it starts again. No game code runs in the advance, so the list is as it was.
    std::erase_if(live_, [](const Ref<AudioSource>& ref) {
        AudioSource* s = ref.Get();
        if (s && s->live())
            return false;
        if (s)
            s->listed_ = false;
        return true;
    });
    SubmitVoices();
}

void AudioSystem::SubmitVoices() {
    std::vector<AudioMixer::Voice>& voices = voices_;
    voices.clear();
    const bool paused = AudioListener::pause();
    // No game code runs below: one listener for the whole pass.
    const AudioListener* listener = activeListener();
    ForEachSource([&](AudioSource* s) {
        const bool sounds = s->running() && s->clip();
        if (!sounds && s->oneShots().empty())
            return;  // nothing to hear: no state or gain to work out
        if (s->IsDestroying() || !s->isActiveAndEnabled())
            return;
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
    });
    // Pause of the listener silences the whole mix except the sources that ignore it.
    AudioMixer::Instance().Submit(voices, AudioListener::volume(), false);
    voices.clear();  // the clips' samples are the mixer's to hold now
}

void RegisterAudioClasses() {
    ClassRegistry::Register<AudioSource, Behaviour>("AudioSource");
    ClassRegistry::Register<AudioListener, Behaviour>("AudioListener");
}

}  // namespace engine
