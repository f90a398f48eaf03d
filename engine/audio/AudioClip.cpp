/*
 * Makes clips from synthesis, raw samples or encoded bytes, and gives access to their samples. The
 * synthesisers and decoders end in FromSamples, whose constructor trims the data to whole frames.
 * Chord and Load first ask a process-wide cache and, on a hit, return a new clip with its own name
 * on the same sample block. Blocks are shared between clips, so SetData replaces the block of its
 * own clip and never writes into it.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/math/Math.h"

// libstb holds the decoder; only its declarations are wanted here.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
// Decoded sound above this many samples is refused (about 12 minutes of 44.1 kHz stereo).
constexpr size_t kMaxSamples = size_t(64) << 20;

int FramesFor(float seconds, int frequency) {
    // Worked out in double and saturated before the clamp, so a huge length cannot overflow int
    // and a negative one gives 0. Half a second at 22050 Hz is 11025 frames.
    return std::max(0, Mathf::SaturatingToInt(std::floor(static_cast<double>(seconds) * frequency)));
}

// A 10 ms ramp in and out.
float Envelope(int i, int frames, int frequency) {
    // Short clips use half their length, so the ramps do not overlap, and at least 1 avoids a
    // division by zero. With 10 frames the ramp is 5: the gains go 0, 0.2 up to 0.8, then 0.8 back
    // down to 0.
    const int ramp = std::max(1, std::min(frequency / 100, frames / 2));
    if (i < ramp)
        return static_cast<float>(i) / ramp;
    if (i >= frames - ramp)
        return static_cast<float>(frames - 1 - i) / ramp;
    return 1.0f;
}

std::string StemOf(std::string_view name) {
    const auto slash = name.rfind('/');
    std::string_view stem = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const auto dot = stem.rfind('.');
    // A dot in first place belongs to the name, so ".hit" stays whole, while "sfx/hit.01.wav"
    // gives "hit.01": the last dot alone counts.
    if (dot != std::string_view::npos && dot > 0)
        stem = stem.substr(0, dot);
    return std::string(stem);
}

// Clips made or decoded before. A new clip of the same sound shares its sample block (a
// block never changes: SetData swaps in a copy), so a scene built again neither
// synthesises nor decodes its sounds again. Bounded: past the budget the oldest go.
class SoundCache {
public:
    // The cached clip for the key; for decoded sounds only when the bytes are the same.
    const AudioClip* Find(const std::string& key, const std::vector<uint8_t>* bytes) {
        std::lock_guard lock(mutex_);
        for (const Entry& e : entries_)
            if (e.key == key && (!bytes || e.bytes == *bytes))
                return e.clip.get();
        return nullptr;
    }
    void Add(std::string key, std::vector<uint8_t> bytes, const AudioClip& clip) {
        const size_t cost = clip.data()->size() * sizeof(float) + bytes.size();
        // A sound above an eighth of the budget (4 MiB) is not kept, so that one long clip cannot
        // push out many small ones. It also means that the eviction loop below can always make
        // enough room.
        if (cost > kBudget / 8)
            return;
        std::lock_guard lock(mutex_);
        // Replaces an entry of the same key, as when a resource's bytes have changed. The
        // predicate also keeps total_ in step, which works because it runs once per entry.
        std::erase_if(entries_, [&](const Entry& e) {
            if (e.key != key)
                return false;
            total_ -= e.cost;
            return true;
        });
        // New entries go to the back, so the front is the oldest by insertion; a hit in Find does
        // not move an entry.
        while (!entries_.empty() && total_ + cost > kBudget) {
            total_ -= entries_.front().cost;
            entries_.erase(entries_.begin());
        }
        // Copies the clip object but shares its sample block. A later SetData or SetName on the
        // caller's clip therefore leaves the cached one as it was.
        entries_.push_back({std::move(key), std::move(bytes), std::make_unique<AudioClip>(clip), cost});
        total_ += cost;
    }

private:
    static constexpr size_t kBudget = size_t(32) << 20;
    struct Entry {
        std::string key;
        std::vector<uint8_t> bytes;
        std::unique_ptr<AudioClip> clip;
        size_t cost;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
    size_t total_ = 0;
};

SoundCache& Cache() {
    // Built on first use, so it is ready whenever a clip is first asked for, even during static
    // initialisation.
    static SoundCache cache;
    return cache;
}

void AppendBits(std::string& key, float v) {
    // The key holds the exact bit pattern. std::to_string on the float would keep six decimals and
    // give 0.0000001 and 0.0000002 the same key.
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    key += std::to_string(bits);
    key += ',';
}

}  // namespace

AudioClipPtr AudioClip::Renamed(std::string name, const AudioClip& from) {
    AudioClipPtr clip(new AudioClip(from));
    clip->name_ = std::move(name);
    return clip;
}

AudioClip::AudioClip(std::string name, std::vector<float> data, int channels, int frequency)
    : name_(std::move(name)), channels_(std::max(1, channels)), frequency_(std::max(0, frequency)) {
    // Drops an incomplete last frame: 7 floats in 2 channels become 3 frames and 6 floats. GetData
    // and SetData rely on the block holding exactly samples_ * channels_ floats when they subtract
    // an offset from its size. channels_ is at least 1 here, so the division is defined.
    samples_ = static_cast<int>(data.size() / static_cast<size_t>(channels_));
    data.resize(static_cast<size_t>(samples_) * channels_);
    data_ = std::make_shared<const std::vector<float>>(std::move(data));
}

AudioClipPtr AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    // Zero frames are allowed; Concat uses that for its empty result.
    if (lengthSamples < 0 || channels < 1 || frequency < 1) {
        Debug::LogError("AudioClip.Create: bad size for " + name);
        return nullptr;
    }
    std::vector<float> data(static_cast<size_t>(lengthSamples) * channels, 0.0f);
    return AudioClipPtr(new AudioClip(std::move(name), std::move(data), channels, frequency));
}

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                    int frequency) {
    if (channels < 1 || frequency < 1) {
        Debug::LogError("AudioClip.FromSamples: bad format for " + name);
        return nullptr;
    }
    return AudioClipPtr(new AudioClip(std::move(name), std::move(interleaved), channels, frequency));
}

AudioClipPtr AudioClip::Tone(std::string name, float hz, float seconds, float amplitude, int frequency) {
    // A tone shares the cache key of a chord with one note, so either call can reuse the other's
    // samples.
    return Chord(std::move(name), {hz}, seconds, amplitude, frequency);
}

AudioClipPtr AudioClip::Chord(std::string name, const std::vector<float>& hz, float seconds, float amplitude,
                              int frequency) {
    if (frequency < 1)
        return nullptr;
    // The key holds everything that shapes the samples. The name is left out, so the same chord
    // under another name is still a hit and is then renamed.
    std::string key = "chord:" + std::to_string(frequency) + ':';
    AppendBits(key, seconds);
    AppendBits(key, amplitude);
    for (float f : hz) AppendBits(key, f);
    if (const AudioClip* made = Cache().Find(key, nullptr))
        return Renamed(std::move(name), *made);
    const int frames = FramesFor(seconds, frequency);
    std::vector<float> data(static_cast<size_t>(frames), 0.0f);
    // The amplitude is split between the notes so that their sum stays within it: three notes at
    // 0.6 get 0.2 each, even when their peaks meet. Without notes the clip is silent.
    const float perTone = hz.empty() ? 0.0f : amplitude / static_cast<float>(hz.size());
    for (int i = 0; i < frames; ++i) {
        double v = 0;
        // The phase comes from the frame index in double each time, so no rounding error builds up
        // over a long clip.
        for (float f : hz) v += std::sin(kTwoPi * f * i / frequency);
        data[i] = static_cast<float>(v) * perTone * Envelope(i, frames, frequency);
    }
    AudioClipPtr clip = FromSamples(std::move(name), std::move(data), 1, frequency);
    if (clip)
        Cache().Add(std::move(key), {}, *clip);
    return clip;
}

AudioClipPtr AudioClip::Noise(std::string name, float seconds, float amplitude, uint32_t seed,
                              int frequency) {
    if (frequency < 1)
        return nullptr;
    const int frames = FramesFor(seconds, frequency);
    std::vector<float> data(static_cast<size_t>(frames));
    // Xorshift never leaves zero, so a zero seed is replaced by a fixed non-zero one. Equal seeds
    // and settings repeat the same noise.
    uint32_t x = seed ? seed : 0x9e3779b9u;
    for (int i = 0; i < frames; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Maps the 32-bit range to -1..1 before the amplitude and the ramp are applied.
        const float r = static_cast<float>(x) / 4294967295.0f * 2.0f - 1.0f;
        data[i] = r * amplitude * Envelope(i, frames, frequency);
    }
    return FromSamples(std::move(name), std::move(data), 1, frequency);
}

AudioClipPtr AudioClip::Concat(std::string name, const std::vector<AudioClipPtr>& parts) {
    const AudioClip* first = nullptr;
    std::vector<float> data;
    for (const auto& p : parts) {
        if (!p)
            continue;
        // The first non-null part sets the format that the later ones are compared with.
        if (!first)
            first = p.get();
        if (p->channels_ != first->channels_ || p->frequency_ != first->frequency_) {
            Debug::LogError("AudioClip.Concat: " + p->name_ + " does not match the format of " +
                            first->name_);
            continue;
        }
        data.insert(data.end(), p->data_->begin(), p->data_->end());
    }
    if (!first)
        return Create(std::move(name), 0, 1, 22050);
    return FromSamples(std::move(name), std::move(data), first->channels_, first->frequency_);
}

namespace {

uint32_t ReadLE32(const uint8_t* p) {
    // Put together byte by byte, so it gives the same result on any host byte order and needs no
    // alignment. The bytes 10 27 00 00 (hex) read as 10000.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// A RIFF/WAVE file whose chunks each lie inside it, with a "data" chunk. Checked before the
// decoder sees it: a header may claim gigabytes that the file does not hold.
bool WavChunksFit(const uint8_t* data, size_t size) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return true;  // not RIFF: the decoder names the problem itself
    bool hasData = false;
    // The chunks start after the 12 bytes of "RIFF", the size field and "WAVE".
    size_t at = 12;
    while (at + 8 <= size) {
        const uint32_t chunk = ReadLE32(data + at + 4);
        // Compared by subtraction, since at + 8 + chunk could wrap where size_t has 32 bits. The
        // loop condition keeps size - at - 8 from going below zero.
        if (chunk > size - at - 8)
            return false;
        hasData |= std::memcmp(data + at, "data", 4) == 0;
        // Chunks are padded to an even length, which the size field does not count: a 5-byte chunk
        // advances by 8 + 5 + 1 = 14. If the last pad byte is absent, at ends one past size and
        // the loop stops.
        at += 8 + chunk + (chunk & 1u);
    }
    return hasData;
}

}  // namespace

AudioClipPtr AudioClip::DecodeWAV(std::string name, const uint8_t* data, size_t size) {
    // The size is passed to SDL as an int, so larger inputs are turned away before the cast.
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        Debug::LogError("AudioClip: no WAV data for " + name);
        return nullptr;
    }
    if (!WavChunksFit(data, size)) {
        Debug::LogError("AudioClip: cannot decode WAV " + name + ": its chunks do not fit the file");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close rw itself, on failure too, so it must not be closed here.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        Debug::LogError("AudioClip: cannot decode WAV " + name + ": " + SDL_GetError());
        return nullptr;
    }
    if (!buffer || length == 0 || length > size) {
        Debug::LogError("AudioClip: WAV " + name + " holds no samples");
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    SDL_AudioCVT cvt;
    // Channels and rate are the same on both sides, so just the sample format changes and the clip
    // keeps the file's own frequency.
    const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                                        spec.channels, spec.freq);
    if (built < 0 || spec.channels < 1 || spec.freq < 1) {
        Debug::LogError("AudioClip: unsupported WAV format in " + name);
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    std::vector<float> samples;
    // 0 means that the samples are already in the wanted float format and can be copied as they
    // are.
    if (built == 0) {
        samples.resize(length / sizeof(float));
        if (!samples.empty())
            std::memcpy(samples.data(), buffer, samples.size() * sizeof(float));
    } else {
        cvt.len = static_cast<int>(length);
        // SDL converts in place, so the buffer needs room for the largest intermediate size,
        // length * len_mult, and not just for the input.
        std::vector<Uint8> work(static_cast<size_t>(length) * cvt.len_mult);
        std::memcpy(work.data(), buffer, length);
        cvt.buf = work.data();
        if (SDL_ConvertAudio(&cvt) != 0) {
            Debug::LogError("AudioClip: cannot convert WAV " + name + ": " + SDL_GetError());
            SDL_FreeWAV(buffer);
            return nullptr;
        }
        // len_cvt is the size in bytes after conversion: 1000 bytes of 16-bit input become 2000
        // bytes, or 500 floats.
        samples.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(float));
        if (!samples.empty())
            std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    }
    SDL_FreeWAV(buffer);
    // A data chunk shorter than one sample frame converts to nothing.
    if (samples.empty()) {
        Debug::LogError("AudioClip: WAV " + name + " holds no samples");
        return nullptr;
    }
    if (samples.size() > kMaxSamples) {
        Debug::LogError("AudioClip: WAV " + name + " is too long");
        return nullptr;
    }
    return FromSamples(std::move(name), std::move(samples), spec.channels, spec.freq);
}

AudioClipPtr AudioClip::DecodeOGG(std::string name, const uint8_t* data, size_t size) {
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        Debug::LogError("AudioClip: no OGG data for " + name);
        return nullptr;
    }
    int channels = 0, rate = 0;
    short* output = nullptr;
    // Returns frames per channel, negative on failure, and allocates output with malloc. Each way
    // out below therefore frees it with std::free, which accepts null.
    const int frames = stb_vorbis_decode_memory(data, static_cast<int>(size), &channels, &rate, &output);
    if (frames < 0 || channels < 1 || rate < 1 || !output) {
        std::free(output);
        Debug::LogError("AudioClip: cannot decode OGG " + name);
        return nullptr;
    }
    const size_t count = static_cast<size_t>(frames) * channels;
    if (count > kMaxSamples) {
        std::free(output);
        Debug::LogError("AudioClip: OGG " + name + " is too long");
        return nullptr;
    }
    std::vector<float> samples(count);
    // Scales 16-bit samples to -1..1: -32768 becomes exactly -1 and 32767 just under 1.
    for (size_t i = 0; i < count; ++i) samples[i] = output[i] / 32768.0f;
    std::free(output);
    return FromSamples(std::move(name), std::move(samples), channels, rate);
}

AudioClipPtr AudioClip::Decode(std::string name, const uint8_t* data, size_t size) {
    if (data && size >= 4 && std::memcmp(data, "RIFF", 4) == 0)
        return DecodeWAV(std::move(name), data, size);
    if (data && size >= 4 && std::memcmp(data, "OggS", 4) == 0)
        return DecodeOGG(std::move(name), data, size);
    Debug::LogError("AudioClip: " + name + " is neither WAV nor OGG");
    return nullptr;
}

AudioClipPtr AudioClip::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("AudioClip: cannot open " + path.string());
        return nullptr;
    }
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(StemOf(path.filename().string()), bytes);
}

AudioClipPtr AudioClip::Load(std::string_view resourceName) {
    // The bytes are read even when the sound is cached, because Find compares them: a resource
    // whose content has changed is decoded again.
    auto bytes = Resources::LoadBytes(resourceName);
    if (!bytes)
        return nullptr;
    std::string key = "resource:" + std::string(resourceName);
    if (const AudioClip* decoded = Cache().Find(key, &*bytes))
        return Renamed(StemOf(resourceName), *decoded);
    AudioClipPtr clip = Decode(StemOf(resourceName), *bytes);
    // A failed decode is not cached, so the next call tries again. The bytes are moved away here,
    // after Decode has finished reading them.
    if (clip)
        Cache().Add(std::move(key), std::move(*bytes), *clip);
    return clip;
}

bool AudioClip::GetData(std::vector<float>& out, int offsetSamples) const {
    // An offset equal to samples_ is accepted and copies nothing.
    if (offsetSamples < 0 || offsetSamples > samples_)
        return false;
    const size_t start = static_cast<size_t>(offsetSamples) * channels_;
    // The size of out sets how much is asked for; out is not resized, and floats past the clip's
    // end keep their old values. For 100 stereo frames, offset 90 and 64 floats, start is 180 and
    // 20 floats are copied.
    const size_t count = std::min(out.size(), data_->size() - start);
    std::copy_n(data_->begin() + static_cast<std::ptrdiff_t>(start), count, out.begin());
    return true;
}

bool AudioClip::SetData(const std::vector<float>& data, int offsetSamples) {
    if (offsetSamples < 0 || offsetSamples > samples_)
        return false;
    // The whole block is copied even for a small write, so one large call costs less than many
    // small ones. Holders of the old block, such as cached or renamed clips, still see the old
    // samples.
    auto copy = std::make_shared<std::vector<float>>(*data_);
    const size_t start = static_cast<size_t>(offsetSamples) * channels_;
    const size_t count = std::min(data.size(), copy->size() - start);
    std::copy_n(data.begin(), count, copy->begin() + static_cast<std::ptrdiff_t>(start));
    data_ = std::move(copy);
    return true;
}

}  // namespace engine
