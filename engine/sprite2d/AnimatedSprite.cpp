/*
 * Plays sprite clips by measuring time in frames: Update turns elapsed seconds into a running step
 * number, FrameOf maps that step to a picture through the wrap mode, and ShowFrame puts it on the
 * sprite. The play calls all go through Begin, which checks the clip and resets the state. Event
 * and completion handlers run in the middle of this and may start or stop clips themselves, so
 * state is written before they are called.
 */
#include "engine/sprite2d/AnimatedSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Frame counts are accumulated in floats; a step that lands a hair below a whole
// frame still counts as reaching it.
constexpr double kFrameEpsilon = 1e-6;
}  // namespace

const SpriteAnimationClip* AnimatedSprite::CurrentClip() const {
    return library ? library->GetClipById(clipId_) : nullptr;
}

bool AnimatedSprite::Play() {
    return Begin(defaultClipId, 0, false);
}

bool AnimatedSprite::Play(const std::string& clipName) {
    int id = library ? library->GetClipIdByName(clipName) : -1;
    if (id < 0) {
        Debug::LogError(ToString() + ": no animation clip named " + clipName);
        return false;
    }
    return Begin(id, 0, false);
}

bool AnimatedSprite::Play(int clipId) {
    return Begin(clipId, 0, false);
}

bool AnimatedSprite::PlayFromFrame(const std::string& clipName, int frame) {
    int id = library ? library->GetClipIdByName(clipName) : -1;
    if (id < 0) {
        Debug::LogError(ToString() + ": no animation clip named " + clipName);
        return false;
    }
    return Begin(id, frame, true);
}

// Without restart, asking for the clip that is already playing succeeds and changes nothing, so
// Play can be called every frame; a paused clip stays paused. With restart it jumps to the given
// frame, clamped into the clip.
bool AnimatedSprite::Begin(int clipId, int frame, bool restart) {
    const SpriteAnimationClip* clip = library ? library->GetClipById(clipId) : nullptr;
    if (!clip || clip->empty() || !(clip->fps > 0)) {
        Debug::LogError(ToString() + ": cannot play animation clip " + std::to_string(clipId) +
                        (clip ? " (" + clip->name + ": no frames or no frame rate)" : " (missing)"));
        return false;
    }
    if (!restart && playing_ && clipId == clipId_)
        return true;
    clipId_ = clipId;
    // Lets a running UpdateAnimation notice that one of its handlers began a clip, even the same
    // one again.
    ++playSerial_;
    playing_ = true;
    paused_ = false;
    int n = static_cast<int>(clip->frames.size());
    step_ = std::clamp(frame, 0, n - 1);
    frameTime_ = static_cast<double>(step_);
    frame_ = FrameOf(*clip, step_);
    ShowFrame(*clip, frame_);
    if (!clip->frames[frame_].eventInfo.empty())
        animationEventTriggered.Raise(this, clip, frame_);
    return true;
}

// The clip and frame are kept, so the last picture stays up; a later Play of the same clip starts
// it over.
void AnimatedSprite::Stop() {
    playing_ = false;
}

bool AnimatedSprite::IsPlaying(const std::string& clipName) const {
    const SpriteAnimationClip* c = CurrentClip();
    return playing_ && c && c->name == clipName;
}

float AnimatedSprite::ClipTimeSeconds() const {
    const SpriteAnimationClip* c = CurrentClip();
    return c && c->fps > 0 ? static_cast<float>(frameTime_ / c->fps) : 0.0f;
}

// Needs a clip with frames, since Loop divides by their count. PingPong doesn't repeat its end
// frames: with 4 frames the period is 6 and steps 0 to 6 give 0, 1, 2, 3, 2, 1, 0. A single frame
// would make that period 0, hence the early return.
int AnimatedSprite::FrameOf(const SpriteAnimationClip& clip, long long step) {
    const long long n = static_cast<long long>(clip.frames.size());
    switch (clip.wrapMode) {
        case SpriteAnimationClip::WrapMode::Once:
            return static_cast<int>(std::min(step, n - 1));
        case SpriteAnimationClip::WrapMode::Loop:
            return static_cast<int>(step % n);
        case SpriteAnimationClip::WrapMode::PingPong: {
            if (n < 2)
                return 0;
            long long period = 2 * n - 2;
            long long k = step % period;
            return static_cast<int>(k < n ? k : period - k);
        }
    }
    return 0;
}

void AnimatedSprite::ShowFrame(const SpriteAnimationClip& clip, int frame) {
    const SpriteAnimationFrame& f = clip.frames[frame];
    const SpriteCollectionPtr& c = f.collection ? f.collection : collection();
    if (c == collection() && f.spriteId == spriteId() && mesh())
        return;
    SetSprite(c, f.spriteId);
}

void AnimatedSprite::UpdateAnimation(float dt) {
    if (!playing_ || paused_)
        return;
    const SpriteAnimationClip* clip = CurrentClip();
    if (!clip || clip->empty() || !(clip->fps > 0)) {
        playing_ = false;  // the library changed under us
        return;
    }
    const long long n = static_cast<long long>(clip->frames.size());
    frameTime_ += static_cast<double>(dt) * clip->fps;
    // With frameTime_ at 2.9999999 the epsilon gives step 3 now instead of one update later.
    long long target = static_cast<long long>(std::floor(frameTime_ + kFrameEpsilon));
    if (target <= step_)
        return;
    const bool once = clip->wrapMode == SpriteAnimationClip::WrapMode::Once;
    // A Once clip ends when its last frame has had its full time: 4 frames at 10 fps show frame 3
    // from 0.3 s and finish at 0.4 s.
    const bool finished = once && target >= n;
    long long last = finished ? n - 1 : target;
    // A long frame passes several frames: each one's event still fires (at most one cycle's worth).
    long long cycle = clip->wrapMode == SpriteAnimationClip::WrapMode::PingPong && n > 1 ? 2 * n - 2 : n;
    // With a 4-frame Loop at step 2 and a target of 11, first is max(3, 8) = 8, so steps 8 to 11
    // visit each frame once and the older ones are skipped.
    long long first = std::max(step_ + 1, last - cycle + 1);
    const uint64_t serial = playSerial_;
    for (long long s = first; s <= last; ++s) {
        int f = FrameOf(*clip, s);
        if (clip->frames[f].eventInfo.empty())
            continue;
        // The handler must see the frame its event belongs to, so the step and picture are set
        // before the event is raised.
        step_ = s;
        frame_ = f;
        ShowFrame(*clip, f);
        animationEventTriggered.Raise(this, clip, f);
        if (playSerial_ != serial || !playing_)
            return;  // a handler played or stopped something
    }
    step_ = last;
    frame_ = FrameOf(*clip, last);
    ShowFrame(*clip, frame_);
    if (finished) {
        // Cleared before the callbacks, so a handler that plays this clip again really starts it.
        // frameTime_ is set to n first, which makes ClipTimeSeconds report the clip's full length.
        playing_ = false;
        frameTime_ = static_cast<double>(n);
        animationCompleted.Raise(this, clip);
        if (AnimationCompleted)
            AnimationCompleted(this, clip);
    }
}

void AnimatedSprite::Start() {
    if (playAutomatically)
        Play();
}

void AnimatedSprite::Update() {
    UpdateAnimation(Time::deltaTime());
}

}  // namespace engine
