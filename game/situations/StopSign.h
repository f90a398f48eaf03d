#pragma once
// What the three stop signs share: the in and out clips, the sign state, the situation
// the bus is in and whether the sign was tapped for it.
#include <memory>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"

namespace engine {
class Animation;
class AnimationClip;
class AudioSource;
class Collider;
class Renderer;
}  // namespace engine
class StopSituation;

namespace stop_sign {

enum class State : int32_t { In = 0, Out = 1 };

// Re-adds both clips under their names and holds every clip at its first frame.
void PrepareClips(engine::Animation* animation, const std::shared_ptr<engine::AnimationClip>& in,
                  const std::shared_ptr<engine::AnimationClip>& out);
// The clip at once (fade 0) or cross-faded, stopping every other clip.
void PlayClip(engine::Animation* animation, const std::shared_ptr<engine::AnimationClip>& clip, float fade);
engine::AudioSource* ChildSound(engine::Component* c, const char* name);
// Shows or hides a sign: the sign's collider follows (when switchCollider is set) even when
// nothing else changes; the clip plays only when the state changes. Returns whether it did.
bool Animate(engine::Component* sign, State& state, bool animateIn, engine::Animation* animation,
             const std::shared_ptr<engine::AnimationClip>& in, const std::shared_ptr<engine::AnimationClip>& out,
             float fade, bool switchCollider);
// A tap pulls the bus into the situation, once per situation. Returns whether it did.
bool PullIn(bool& clicked, StopSituation* situation);

}  // namespace stop_sign
