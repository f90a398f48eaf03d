#pragma once
// The engine's video player: decodes a clip into a texture shown on a renderer's
// material, sends the clip's audio track to an audio source, and reports prepared,
// end-of-clip (loop point) and error. Its clock is game time: the same player runs in
// a window and headless, frames decoded as the clock passes them. The reports are
// raised from Update, never from inside Prepare, Play or SetTime.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "platform/video/IVideoDecoder.h"
#include "platform/video/VideoClip.h"

namespace platform {

class VideoPlayer : public engine::Behaviour {
public:
    VideoClipPtr clip;
    bool playOnAwake = false;
    bool isLooping = false;
    // The renderer whose material shows the frames (its main texture).
    engine::Ref<engine::Renderer> targetMaterialRenderer;

    engine::Event<VideoPlayer*> prepareCompleted;
    engine::Event<VideoPlayer*> started;
    engine::Event<VideoPlayer*> loopPointReached;
    engine::Event<VideoPlayer*, std::string> errorReceived;

    void Prepare();
    // Prepares first when needed, and plays once prepared.
    void Play();
    void Pause();
    // Back to the start, unprepared.
    void Stop();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    double time() const { return time_; }
    void SetTime(double seconds);
    double length() const;
    int width() const;
    int height() const;

    void SetTargetAudioSource(int track, engine::AudioSource* source);
    engine::AudioSource* GetTargetAudioSource(int track) const;
    engine::Texture2DPtr texture() const { return texture_; }
    engine::AudioClipPtr audioClip() const { return audio_; }

    // Which decoder new preparations use (tests install a scripted one); null: FFmpeg.
    static void SetDecoderFactory(VideoDecoderFactory factory);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    static void describe(engine::ClassBuilder<VideoPlayer>&) {}

private:
    void Fail(const std::string& message);
    void ShowFramesUpTo(double t);
    void Upload(const VideoFrame& frame);
    void StartAudio();

    std::unique_ptr<IVideoDecoder> decoder_;
    engine::Texture2DPtr texture_;
    engine::AudioClipPtr audio_;
    engine::Ref<engine::AudioSource> audioSource_;
    VideoFrame pending_;  // decoded, not yet due
    bool hasPending_ = false;
    bool exhausted_ = false;
    bool shownFirst_ = false;
    bool preparing_ = false;
    bool prepared_ = false;
    bool announcePrepared_ = false;
    bool playing_ = false;
    bool playWhenPrepared_ = false;
    bool announceStarted_ = false;
    std::string pendingError_;
    double time_ = 0;
};

}  // namespace platform
