/*
 * Turns the voices submitted each frame into one stereo float mix. Submit builds the new set in
 * next_, sorted by key, carries render cursors over from voices_ where playback continued, then
 * swaps the two. Mix walks voices_, resamples each clip to the output rate and adds it into the
 * buffer. One mutex guards both sides, so a render sees either the old set or the new one.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Render cursors that drift further than this from the game-side clock are put back.
constexpr double kMaxDriftSeconds = 0.25;

}  // namespace

AudioMixer& AudioMixer::Instance() {
    static AudioMixer mixer;
    return mixer;
}

// Binary search, so voices_ must be sorted by key. It takes no lock itself: the caller holds
// mutex_, which is not recursive.
const AudioMixer::Playing* AudioMixer::Find(uint64_t key) const {
    auto it = std::lower_bound(voices_.begin(), voices_.end(), key,
                               [](const Playing& p, uint64_t k) { return p.voice.key < k; });
    return it != voices_.end() && it->voice.key == key ? &*it : nullptr;
}

void AudioMixer::Submit(const std::vector<Voice>& voices, float masterVolume, bool paused) {
    std::lock_guard lock(mutex_);
    next_.clear();
    for (const Voice& v : voices) {
        if (!v.samples || v.frequency <= 0 || v.channels <= 0)
            continue;
        // By key; a key given twice keeps its first voice.
        auto at = std::lower_bound(next_.begin(), next_.end(), v.key,
                                   [](const Playing& p, uint64_t k) { return p.voice.key < k; });
        if (at != next_.end() && at->voice.key == v.key)
            continue;
        const double frames = static_cast<double>(v.samples->size() / static_cast<size_t>(v.channels));
        Playing p;
        p.cursor = v.position * v.frequency;
        const Playing* old = Find(v.key);
        if (old && old->voice.serial == v.serial && old->voice.samples == v.samples) {
            double drift = std::fabs(old->cursor - p.cursor);
            // Around a loop the short way counts: in a 48000-frame clip, cursors 47900 and 100
            // differ by 47800, which becomes 200.
            if (v.loop && frames > 0) {
                drift = std::fmod(drift, frames);
                drift = std::min(drift, frames - drift);
            }
            // At 48000 Hz up to 12000 frames are tolerated; beyond that the voice jumps to the
            // game's position with finished cleared.
            if (drift <= kMaxDriftSeconds * v.frequency) {
                p.cursor = old->cursor;
                p.finished = old->finished;
            }
        }
        p.voice = v;
        next_.insert(at, std::move(p));
    }
    voices_.swap(next_);
    // Drops the old set's references to its samples but keeps the capacity for the next submit.
    next_.clear();
    master_ = std::clamp(masterVolume, 0.0f, 1.0f);
    paused_ = paused;
}

void AudioMixer::Clear() {
    std::lock_guard lock(mutex_);
    voices_.clear();
    master_ = 1;
    paused_ = false;
}

int AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void AudioMixer::Mix(float* out, int frames, int sampleRate) {
    if (!out || frames <= 0)
        return;
    // Filled before the remaining checks, so a bad rate or a pause still yields silence.
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    if (sampleRate <= 0)
        return;
    std::lock_guard lock(mutex_);
    if (paused_)
        return;
    for (auto& p : voices_) {
        const Voice& v = p.voice;
        if (!v.running || p.finished)
            continue;
        const std::vector<float>& s = *v.samples;
        const int ch = v.channels;
        const int64_t clipFrames = static_cast<int64_t>(s.size() / static_cast<size_t>(ch));
        if (clipFrames == 0)
            continue;
        // Clip frames per output frame: 44100 Hz at pitch 1 into 48000 Hz gives 0.91875. A
        // negative pitch counts as 0 and holds the cursor still.
        const double step = std::max(0.0f, v.pitch) * static_cast<double>(v.frequency) / sampleRate;
        const float gain = v.gain * master_;
        double cursor = p.cursor;
        for (int i = 0; i < frames; ++i) {
            if (cursor >= static_cast<double>(clipFrames)) {
                if (!v.loop) {
                    p.finished = true;
                    break;
                }
                // The overshoot is kept, so the loop stays in time: 101.5 in a 100-frame clip
                // becomes 1.5.
                cursor = std::fmod(cursor, static_cast<double>(clipFrames));
            }
            // Linear interpolation between neighbouring frames (the next one wraps for loops).
            const int64_t f0 = static_cast<int64_t>(cursor);
            int64_t f1 = f0 + 1;
            if (f1 >= clipFrames)
                f1 = v.loop ? 0 : f0;
            const float frac = static_cast<float>(cursor - static_cast<double>(f0));
            const size_t a = static_cast<size_t>(f0) * ch, b = static_cast<size_t>(f1) * ch;
            const float left = s[a] + (s[b] - s[a]) * frac;
            // Mono goes to both sides; channels past the second are not heard.
            const float right = ch > 1 ? s[a + 1] + (s[b + 1] - s[a + 1]) * frac : left;
            out[2 * i] += left * gain;
            out[2 * i + 1] += right * gain;
            cursor += step;
        }
        p.cursor = cursor;
    }
    // Clamped only after all voices are summed: two at 0.8 make 1.6, which becomes 1.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
