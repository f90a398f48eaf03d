/*
 * Opens the default SDL output device and feeds it from a pull function. Open starts the audio
 * subsystem if needed, opens the device and unpauses it; from then on SDL calls Callback on its
 * audio thread, which passes the buffer to pull_. The destructor undoes these steps in reverse.
 */
#include "engine/audio/sdl/SDLAudioOutput.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<SDLAudioOutput> SDLAudioOutput::Open(Pull pull) {
    std::unique_ptr<SDLAudioOutput> out(new SDLAudioOutput());
    out->pull_ = std::move(pull);
    bool ok = true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        // Only a subsystem started here is shut down by the destructor.
        out->ownsSubsystem_ = ok;
    }
    if (ok) {
        SDL_AudioSpec want{}, have{};
        want.freq = 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &SDLAudioOutput::Callback;
        // The callback gets this raw pointer, so the object must outlive the device.
        want.userdata = out.get();
        // A machine without a sound card fails here even after a successful init.
        out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        ok = out->device_ != 0;
        if (ok)
            out->sampleRate_ = have.freq;
    }
    if (!ok) {
        Debug::Log("Audio: no output device, running silent");
        return nullptr;
    }
    // SDL opens devices paused, so sampleRate_ is set before the first callback.
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

SDLAudioOutput::~SDLAudioOutput() {
    if (device_)
        SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLAudioOutput::Lock() {
    if (device_)
        SDL_LockAudioDevice(device_);
}

void SDLAudioOutput::Unlock() {
    if (device_)
        SDL_UnlockAudioDevice(device_);
}

void SDLAudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
    auto* out = static_cast<SDLAudioOutput*>(self);
    std::memset(stream, 0, static_cast<size_t>(bytes));
    // A stereo float frame takes 8 bytes: 8192 bytes are 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    if (out->pull_ && frames > 0)
        out->pull_(reinterpret_cast<float*>(stream), frames, out->sampleRate_);
}

}  // namespace engine
