#pragma once
// Plays the engine's mix on an SDL audio device. SDL calls the pull function on its
// own thread: it must be safe to call from there (the engine's mixer locks itself);
// Lock() keeps the callback out while the caller changes what it reads.
#include <functional>
#include <memory>

namespace engine {

class SDLAudioOutput {
public:
    // Fills `frames` interleaved stereo float frames at `sampleRate`.
    using Pull = std::function<void(float* out, int frames, int sampleRate)>;

    // Null when no device opens; then one log line says the game runs silent.
    static std::unique_ptr<SDLAudioOutput> Open(Pull pull);
    ~SDLAudioOutput();
    SDLAudioOutput(const SDLAudioOutput&) = delete;
    SDLAudioOutput& operator=(const SDLAudioOutput&) = delete;

    int sampleRate() const { return sampleRate_; }
    void Lock();
    void Unlock();

private:
    SDLAudioOutput() = default;
    static void Callback(void* self, unsigned char* stream, int bytes);
    Pull pull_;
    unsigned device_ = 0;
    int sampleRate_ = 0;
    bool ownsSubsystem_ = false;
};

}  // namespace engine
