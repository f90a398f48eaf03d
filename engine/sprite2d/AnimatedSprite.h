#pragma once
// A sprite that plays clips of a SpriteAnimation library, advanced in its Update by
// the frame's scaled time.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/sprite2d/Sprite.h"
#include "engine/sprite2d/SpriteAnimation.h"

namespace engine {

class AnimatedSprite : public Sprite {
public:
    SpriteAnimationPtr library;
    int defaultClipId = 0;
    bool playAutomatically = false;  // Start plays the default clip

    // False (and an error line) for a clip that is missing, empty or has no frame
    // rate. Playing the clip that is already playing does not restart it.
    bool Play();
    bool Play(const std::string& clipName);
    bool Play(int clipId);
    // Restarts at that frame (clamped into the clip) even when the clip is playing.
    bool PlayFromFrame(const std::string& clipName, int frame);
    // Stays on the current frame; no completion is reported.
    void Stop();
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    bool Paused() const { return paused_; }

    bool isPlaying() const { return playing_; }
    bool IsPlaying(const std::string& clipName) const;
    // The clip playing or played last; null before the first Play.
    const SpriteAnimationClip* CurrentClip() const;
    int CurrentFrame() const { return frame_; }
    float ClipTimeSeconds() const;

    // Raised when a Once clip has shown its last frame for its time (the sprite stays
    // on that frame). Handlers may play another clip. The plain callback runs after
    // the event.
    Event<AnimatedSprite*, const SpriteAnimationClip*> animationCompleted;
    std::function<void(AnimatedSprite*, const SpriteAnimationClip*)> AnimationCompleted;
    // A frame with event info was reached (the frame's index in the clip).
    Event<AnimatedSprite*, const SpriteAnimationClip*, int> animationEventTriggered;

    // Advances the clip by dt seconds (Update calls it with Time::deltaTime).
    void UpdateAnimation(float dt);

    void Start() override;
    void Update() override;

private:
    bool Begin(int clipId, int frame, bool restart);
    void ShowFrame(const SpriteAnimationClip& clip, int frame);
    static int FrameOf(const SpriteAnimationClip& clip, long long step);

    int clipId_ = -1;
    uint64_t playSerial_ = 0;  // bumped by every (re)start
    bool playing_ = false;
    bool paused_ = false;
    double frameTime_ = 0;  // frames since the clip began, unwrapped
    long long step_ = 0;    // the unwrapped frame shown
    int frame_ = 0;
};

}  // namespace engine
