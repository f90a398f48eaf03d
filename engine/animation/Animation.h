#pragma once
// Plays named keyframe clips on its object: play, cross-fade, blend, rewind, sample, stop,
// per-state speed and time, wrap modes and events that call handlers by name.
//
// Each frame (animate phase) every playing state advances by the scaled frame time times
// its speed, its events between the old and the new time are sent by name to this
// object (in time order, once per pass, however far one frame jumps), and then the
// weighted blend of all playing states is written to the bound properties. A handler
// that changes the state it was called from (speed, time, play, stop) ends that state's
// step: with a new speed the state stays at the event's time, so speed 0 holds the clip
// exactly there.
//
// With BasedOnRenderers, an animation whose object and descendants hold renderers, none of
// them seen in the last rendered frame, keeps time, events and states going but leaves
// the transforms alone (their values and versions), so that nothing moves out of view;
// the first tick after one is seen writes the pose at the current times.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

namespace engine {

enum class PlayMode { StopSameLayer = 0, StopAll = 4 };

enum class AnimationCullingType { AlwaysAnimate, BasedOnRenderers };

class Renderer;

class Animation : public Behaviour {
public:
    Animation();
    ~Animation() override;

    // The default clip; setting one that is not in the list adds it under its own name.
    const AnimationClipPtr& clip() const { return clip_; }
    void SetClip(AnimationClipPtr clip);
    bool playAutomatically = true;
    // Used by states whose clip says Default.
    WrapMode wrapMode = WrapMode::Default;
    AnimationCullingType cullingType = AnimationCullingType::AlwaysAnimate;

    // A name already in use is replaced.
    void AddClip(AnimationClipPtr clip, const std::string& name);
    void AddClip(AnimationClipPtr clip) {
        if (clip)
            AddClip(clip, clip->name());
    }
    void RemoveClip(const std::string& name);
    void RemoveClip(const AnimationClipPtr& clip);
    int GetClipCount() const;
    AnimationClipPtr GetClip(const std::string& name) const;

    // Plays the state at full weight, stopping the others of its layer (or all). A state
    // that already plays is not rewound. False (and an error line) for an unknown name.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    bool Play(const std::string& name, PlayMode mode = PlayMode::StopSameLayer);
    // Fades the state in over fadeLength while the others of its layer (or all) fade out
    // and stop. A state that was not playing starts from its beginning.
    void CrossFade(const std::string& name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    // Fades one state toward targetWeight without touching the others.
    void Blend(const std::string& name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    void Rewind();
    void Rewind(const std::string& name);
    // Writes the pose of the playing states at their current times, now (no events).
    void Sample();
    // Stops and rewinds every state (or one); the pose stays as it is.
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;

    // An unknown name logs an error and gives a detached state.
    AnimationState& operator[](const std::string& name);
    AnimationState* GetState(const std::string& name) const;
    std::vector<AnimationState*> states() const;

    // One frame: fades, time, events, pose (called by the AnimationSystem).
    void Tick(float dt);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void describe(ClassBuilder<Animation>&) {}

private:
    friend class AnimationState;
    enum class PoseWrites { All, AllButTransforms, TransformsOnly };

    void AdvanceState(const std::shared_ptr<AnimationState>& s, float dt);
    void ApplyPose(PoseWrites writes);
    // Whether this tick may leave the transforms alone (BasedOnRenderers).
    bool RenderersHidden();
    void RebuildRendererList();
    // A state is about to stop: the pose a culled stretch skipped is written first, so
    // that what stays on the transforms is what the last tick would have left.
    void OnStateStopping();
    AnimationState* StateFor(const AnimationClipPtr& clip);
    void PlayState(AnimationState& s, PlayMode mode);

    struct PoseScratch;

    AnimationClipPtr clip_;
    std::vector<std::shared_ptr<AnimationState>> states_;
    std::vector<std::shared_ptr<AnimationState>> tickStates_;  // Tick's snapshot, reused
    std::unique_ptr<PoseScratch> scratch_;                     // ApplyPose's lists, reused
    std::unique_ptr<AnimationState> detached_;
    bool autoPlayed_ = false;
    bool driven_ = false;  // played, stopped or sampled by a caller

    // Renderers under the object, kept while the state stamp and the renderer registry
    // stand (both move with every change of hierarchy, components or the renderer set).
    struct CulledRenderer {
        Renderer* renderer;
        bool drawable;  // enabled on an active object when the list was made
    };
    std::vector<CulledRenderer> cullRenderers_;
    std::vector<CulledRenderer> cullScratch_;
    uint64_t cullStateStamp_ = 0;
    uint64_t cullRegistryVersion_ = 0;
    bool cullListValid_ = false;
    int unseenFrame_ = -1;    // a renderer came or was switched on: no culling this frame
    bool poseStale_ = false;  // a tick left the transforms behind the states' times
    int ticking_ = 0;
    bool stoppedInTick_ = false;
};

void RegisterAnimationClasses();

}  // namespace engine
