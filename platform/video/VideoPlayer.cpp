/*
 * Plays a clip as a set of flags that Update acts on. Prepare opens the decoder, creates the
 * texture, takes the whole audio track and shows the first frame. After that Update adds the frame
 * delta to time_ and ShowFramesUpTo decodes until it catches up with that clock. Faults from the
 * decoder go through Fail, which drops the decoder and leaves the message in pendingError_ for the
 * next Update to raise.
 */
#include "platform/video/VideoPlayer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/video/FFmpegVideoDecoder.h"

namespace platform {

namespace {
VideoDecoderFactory& Factory() {
    static VideoDecoderFactory factory = nullptr;
    static bool registered = false;
    if (!registered) {
        registered = true;
        // The hook puts back null, which Prepare takes to mean the FFmpeg decoder.
        engine::ResetRegistry::Add([] { factory = nullptr; });
    }
    return factory;
}
}  // namespace

void VideoPlayer::SetDecoderFactory(VideoDecoderFactory factory) {
    Factory() = factory;
}

void VideoPlayer::Awake() {
    if (playOnAwake)
        Play();
}

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_)
        return;
    preparing_ = true;
    pendingError_.clear();
    if (!clip) {
        Fail("no clip to play");
        return;
    }
    VideoDecoderFactory factory = Factory() ? Factory() : &FFmpegVideoDecoder::Make;
    decoder_ = factory();
    std::string error;
    if (!decoder_->Open(clip->path, error)) {
        Fail(error);
        return;
    }
    texture_ = engine::Texture2D::Create(decoder_->width(), decoder_->height(), engine::TextureFormat::RGBA32,
                                         false);
    texture_->SetName(clip->name);
    texture_->wrapMode = engine::TextureWrapMode::Clamp;
    DecodedAudio audio = decoder_->DecodeAudio(error);
    // A fault in the audio track does not stop preparation; it is logged and the clip goes on as a
    // silent one.
    if (!error.empty())
        engine::Debug::LogWarning("VideoPlayer: " + clip->name + " plays without sound: " + error);
    if (!audio.interleaved.empty() && audio.channels > 0 && audio.frequency > 0)
        audio_ = engine::AudioClip::FromSamples(clip->name, std::move(audio.interleaved), audio.channels,
                                                audio.frequency);
    time_ = 0;
    exhausted_ = false;
    hasPending_ = false;
    shownFirst_ = false;
    ShowFramesUpTo(0);
    // ShowFramesUpTo returns nothing, so a decoding fault is seen only through pendingError_,
    // which was cleared at the start. Leaving here keeps prepared_ false and the material's
    // texture as it was.
    if (!pendingError_.empty())
        return;
    if (targetMaterialRenderer) {
        if (auto material = targetMaterialRenderer->material())
            material->SetMainTexture(texture_);
    }
    preparing_ = false;
    prepared_ = true;
    announcePrepared_ = true;
}

void VideoPlayer::Play() {
    if (playing_)
        return;
    if (!prepared_) {
        // Only the wish to play is stored. Update acts on it after raising prepareCompleted;
        // Pause, Stop or a failed Prepare withdraws it.
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    playing_ = true;
    announceStarted_ = true;
    StartAudio();
}

void VideoPlayer::Pause() {
    playWhenPrepared_ = false;
    if (!playing_)
        return;
    playing_ = false;
    if (audioSource_)
        audioSource_->Pause();
}

// Without a decoder, length(), width() and height() return 0 until the next Prepare. The texture
// and audio clip are kept, so the last frame can stay on the material.
void VideoPlayer::Stop() {
    playing_ = false;
    playWhenPrepared_ = false;
    prepared_ = false;
    preparing_ = false;
    announcePrepared_ = false;
    decoder_.reset();
    hasPending_ = false;
    time_ = 0;
    if (audioSource_)
        audioSource_->Stop();
}

void VideoPlayer::SetTime(double seconds) {
    if (!decoder_ || !prepared_)
        return;
    seconds = std::clamp(seconds, 0.0, length());
    std::string error;
    if (!decoder_->Seek(seconds, error)) {
        Fail(error);
        return;
    }
    // The waiting frame belongs to the old position and must go. The end mark must go too, or
    // ShowFramesUpTo would decode nothing after a seek back from the end.
    hasPending_ = false;
    exhausted_ = false;
    time_ = seconds;
    // The seek may land on an earlier key frame, so this decodes forward from there and uploads
    // just the last frame due at the target time.
    ShowFramesUpTo(seconds);
    // The audio track can be shorter than the video: a seek to 5 s with 3 s of sound puts the
    // source at 3 s.
    if (audioSource_ && audio_)
        audioSource_->SetTime(static_cast<float>(std::min(seconds, static_cast<double>(audio_->length()))));
}

double VideoPlayer::length() const {
    return decoder_ ? decoder_->length() : 0.0;
}

int VideoPlayer::width() const {
    return decoder_ ? decoder_->width() : 0;
}

int VideoPlayer::height() const {
    return decoder_ ? decoder_->height() : 0;
}

void VideoPlayer::SetTargetAudioSource(int track, engine::AudioSource* source) {
    if (track != 0) {
        engine::Debug::LogWarning("VideoPlayer: only audio track 0 is played");
        return;
    }
    audioSource_ = source;
}

engine::AudioSource* VideoPlayer::GetTargetAudioSource(int track) const {
    return track == 0 ? audioSource_.Get() : nullptr;
}

void VideoPlayer::StartAudio() {
    if (!audioSource_ || !audio_)
        return;
    if (audioSource_->clip() != audio_)
        audioSource_->SetClip(audio_);
    audioSource_->loop = false;
    // A paused source resumes from its own position. The one below is for a source that is not
    // paused and must be lined up with time_ first.
    if (audioSource_->paused()) {
        audioSource_->UnPause();
        return;
    }
    audioSource_->SetTime(static_cast<float>(std::min(time_, static_cast<double>(audio_->length()))));
    audioSource_->Play();
}

// Puts the player back to unprepared and stores the message. An empty message is replaced, because
// an empty pendingError_ means that there is no error to report.
void VideoPlayer::Fail(const std::string& message) {
    playing_ = false;
    preparing_ = false;
    prepared_ = false;
    playWhenPrepared_ = false;
    decoder_.reset();
    if (audioSource_)
        audioSource_->Stop();
    pendingError_ = message.empty() ? "unknown error" : message;
}

void VideoPlayer::Upload(const VideoFrame& frame) {
    const int w = texture_->width(), h = texture_->height();
    // The copy below reads w * h * 4 bytes, so a frame of another size is skipped rather than read
    // out of bounds.
    if (frame.rgba.size() != static_cast<size_t>(w) * h * 4)
        return;
    // The decoder gives the top row first; texel rows run from the bottom.
    std::vector<engine::Color32> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // In a 16 by 9 frame, y = 0 reads source row 8, which starts at byte 8 * 16 * 4 = 512.
        const uint8_t* src = frame.rgba.data() + static_cast<size_t>(h - 1 - y) * w * 4;
        engine::Color32* dst = pixels.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x, src += 4) dst[x] = engine::Color32{src[0], src[1], src[2], src[3]};
    }
    texture_->SetPixels32(pixels);
    texture_->Apply(false);
    shownFirst_ = true;
}

// pending_ holds one frame decoded ahead of the clock between calls. With frames every 0.04 s, 0
// already shown and t = 0.1, the frames at 0.04 and 0.08 are taken, only 0.08 is uploaded, and
// 0.12 waits for a later call.
void VideoPlayer::ShowFramesUpTo(double t) {
    // Decode past every frame that is due and show only the newest of them.
    bool show = false;
    VideoFrame latest;
    while (!exhausted_) {
        if (!hasPending_) {
            std::string error;
            if (!decoder_->NextFrame(pending_, error)) {
                if (!error.empty()) {
                    Fail(error);
                    return;
                }
                exhausted_ = true;
                break;
            }
            hasPending_ = true;
        }
        // The first frame is shown as soon as the clip is prepared.
        if (pending_.time > t && (show || shownFirst_))
            break;
        // Swapping hands over the pixel buffer without copying it.
        std::swap(latest, pending_);
        hasPending_ = false;
        show = true;
    }
    if (show)
        Upload(latest);
}

void VideoPlayer::Update() {
    if (!pendingError_.empty()) {
        // The message is moved out before the event, so a handler may call Prepare() again and a
        // new error from it is kept for the next Update.
        std::string message = std::move(pendingError_);
        pendingError_.clear();
        errorReceived.Raise(this, message);
        return;
    }
    if (announcePrepared_) {
        announcePrepared_ = false;
        prepareCompleted.Raise(this);
        // The handler may have called Stop or Pause, so both flags are read after the event.
        if (playWhenPrepared_ && prepared_) {
            playWhenPrepared_ = false;
            Play();
        }
        return;  // the clock starts on the frame after the report
    }
    if (announceStarted_) {
        announceStarted_ = false;
        started.Raise(this);
    }
    if (!playing_ || !decoder_)
        return;
    time_ += engine::Time::deltaTime();
    ShowFramesUpTo(time_);
    if (!pendingError_.empty())
        return;
    const double end = length();
    // Both conditions are needed: the last frame is decoded before its display time has run out,
    // and the clock alone does not show that the decoder is done.
    if (exhausted_ && time_ >= end) {
        time_ = end;
        // A loop restarts at exactly 0 and drops the overshoot: with a length of 3.0 and a clock
        // at 3.02, the 0.02 is not carried over.
        if (isLooping) {
            SetTime(0);
        } else {
            playing_ = false;
        }
        // Raised for looping and single plays alike, after the state has changed, so a handler of
        // a single play finds isPlaying() false and may call Play().
        loopPointReached.Raise(this);
    }
}

void VideoPlayer::OnDisable() {
    if (playing_ && audioSource_)
        audioSource_->Pause();
}

}  // namespace platform
