/*
 * Keeps the game-side clock of one source: a main clip with its time and delay, and a list of
 * one-shots beside it. Starting calls Wake, which puts the source on the audio system's live list,
 * and Advance then moves the clocks each frame. Starts, seeks and stops raise serial_, which tells
 * the mixer to drop its own cursor for the main clip.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace engine {

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::Awake() {
    World::Current().System<AudioSystem>().AddSource(this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_)
        Play();
}

// A switched-off source falls silent, as the engine does.
void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_)
        return;
    clip_ = std::move(clip);
    playing_ = false;
    paused_ = false;
    delay_ = 0;
    time_ = 0;
    ++serial_;
}

void AudioSource::SetTime(float seconds) {
    const double len = clip_ ? clip_->length() : 0.0;
    // NaN and infinity seek to 0, as does any seek without a clip.
    time_ = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, len) : 0.0;
    ++serial_;
}

int AudioSource::timeSamples() const {
    return clip_ ? Mathf::SaturatingToInt(std::floor(time_ * clip_->frequency())) : 0;
}

void AudioSource::SetTimeSamples(int samples) {
    if (clip_ && clip_->frequency() > 0)
        SetTime(static_cast<float>(static_cast<double>(samples) / clip_->frequency()));
}

void AudioSource::Wake() {
    // Without a system yet, nothing happens: AddSource calls Wake again once it has set system_.
    // listed_ prevents a second entry.
    if (system_ && !listed_ && live())
        system_->Wake(this);
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioSource::Play() {
    if (!clip_)
        return;
    if (playing_ || paused_)
        time_ = 0;
    playing_ = true;
    paused_ = false;
    delay_ = 0;
    ++serial_;
    // Comes after playing_ is set, because Wake tests live().
    Wake();
}

void AudioSource::PlayDelayed(float seconds) {
    Play();
    // Set after Play, which clears the delay.
    if (playing_)
        delay_ = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0;
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip)
        return;
    // Ids count from 1, since the system uses 0 in the key's low half for the main clip.
    oneShots_.push_back({std::move(clip), volumeScale, 0.0, nextOneShot_++});
    Wake();
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    delay_ = 0;
    time_ = 0;
    oneShots_.clear();
    ++serial_;
}

void AudioSource::Pause() {
    if (playing_ || !oneShots_.empty())
        paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::Advance(double seconds) {
    // Written as a negation so that NaN is turned away too.
    if (paused_ || !(seconds > 0) || !live())
        return;
    const double rate = std::max(0.0f, pitch);
    if (playing_) {
        double run = seconds;
        if (delay_ > 0) {
            if (run < delay_) {
                delay_ -= run;
                run = 0;
            } else {
                // Only the rest of the frame plays: a 0.010 s delay in a 0.016 s frame leaves
                // 0.006 s.
                run -= delay_;
                delay_ = 0;
                ++serial_;  // the sound starts now, from the current time
            }
        }
        const double len = clip_ ? clip_->length() : 0.0;
        time_ += run * rate;
        if (time_ >= len) {
            if (loop && len > 0) {
                // A 2 s loop at 2.3 s goes on from 0.3 s.
                time_ = std::fmod(time_, len);
            } else {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    for (auto& s : oneShots_) s.time += seconds * rate;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->length(); });
}

}  // namespace engine
