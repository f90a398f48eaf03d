/*
 * Drives the face's Animation in two ways that share the state field. StartAnimation(newState)
 * begins a chain of delayed calls in which each step plays a clip and schedules the next by that
 * clip's length. The turn functions cross-fade directly and schedule nothing. Delayed steps read
 * state when they fire, so a turn made in the middle of a chain decides which clips the chain
 * plays next.
 */
#include "game/scenery/BusFace.h"

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "toolkit/AnimationHelper.h"

namespace {
// Invoke and CancelInvoke find the steps by these strings, so describe must register the same
// ones.
constexpr const char* kEnterStep = "StartAnimation";
constexpr const char* kLoopStep = "PlayLoopAnimation";
}  // namespace

void BusFace::describe(engine::ClassBuilder<BusFace>& b) {
    // The cast picks the overload without arguments; the bare name would be ambiguous.
    b.Handler(kEnterStep, static_cast<void (BusFace::*)()>(&BusFace::StartAnimation));
    b.Handler(kLoopStep, &BusFace::PlayLoopAnimation);
}

engine::Animation* BusFace::Player() const {
    return GetComponent<engine::Animation>();
}

void BusFace::Awake() {
    engine::Animation* player = Player();
    if (!player) {
        engine::Debug::LogError("BusFace on " + gameObject()->name() + ": no Animation");
        return;
    }
    for (int i = 0; i < kBusStateCount; ++i) {
        const std::string& name = BusStateName(static_cast<BusState>(i));
        // A face may lack some clips; those states are skipped before their animation state is
        // looked up.
        if (!player->GetClip(name))
            continue;
        engine::AnimationState& s = (*player)[name];
        s.SetWrapMode(engine::WrapMode::Loop);
        s.SetLayer(0);
    }
}

// The starting mood comes from the default clip's name, case ignored: "Happy" gives happy. With no
// match, state keeps its earlier value.
void BusFace::Start() {
    engine::Animation* player = Player();
    const std::string clipName = player && player->clip() ? player->clip()->name() : std::string();
    if (auto parsed = BusStateFromName(clipName))
        state = *parsed;
    else
        engine::Debug::LogError("BusFace on " + gameObject()->name() + ": default clip \"" + clipName +
                                "\" is not a face state");
}

void BusFace::CrossFadeTo(BusState target) {
    if (engine::Animation* player = Player())
        player->CrossFade(BusStateName(target));
    // Set even when there is no Animation, so state records the requested mood, not proof that a
    // clip is playing.
    state = target;
}

void BusFace::TurnIdle() { CrossFadeTo(BusState::idle); }
void BusFace::TurnHappy() { CrossFadeTo(BusState::happy); }
void BusFace::TurnItch() { CrossFadeTo(BusState::itch); }
void BusFace::TurnSad() { CrossFadeTo(BusState::sad); }
void BusFace::TurnThirsty() { CrossFadeTo(BusState::thirsty); }

void BusFace::TurnLoopHappy() {
    engine::Animation* player = Player();
    // PlayLoopAnimation leaves the mood's clip at Once, so looping has to be set again here.
    if (player && player->GetClip(BusStateName(BusState::happy)))
        (*player)[BusStateName(BusState::happy)].SetWrapMode(engine::WrapMode::Loop);
    CrossFadeTo(BusState::happy);
}

// Leaves state alone, so a later mood change still plays the "_out" clip of the mood before it.
void BusFace::Show() { PlayAsCurrent(BusStateName(BusState::show), false); }

// Loops the "show" clip.
void BusFace::Move() { PlayAsCurrent(BusStateName(BusState::show), true); }

float BusFace::PlayAsCurrent(const std::string& clipName, bool loop) {
    engine::Animation* player = Player();
    engine::AnimationClipPtr clip = player ? player->GetClip(clipName) : nullptr;
    if (!clip) {
        // A missing transition is skipped: the chain goes on at once.
        engine::Debug::LogError("BusFace on " + gameObject()->name() + ": no clip \"" + clipName + "\"");
        return 0.0f;
    }
    player->SetClip(clip);
    engine::AnimationState& s = (*player)[clipName];
    s.SetWrapMode(loop ? engine::WrapMode::Loop : engine::WrapMode::Once);
    player->Play(clipName);
    return clip->length();
}

void BusFace::StopAnimation() {
    // Pending steps go first, or one of them would start a clip again after the rewind. The mood
    // is kept, so StartAnimation with that same mood then returns at once.
    CancelInvoke();
    if (engine::Animation* player = Player())
        AnimationHelper::SetToPercentage(player, 0.0f);
}

void BusFace::StartAnimation(BusState newState, float minSeconds, float maxSeconds) {
    // Stored before the mood is compared, so new pauses reach a running loop even if the mood
    // stays the same.
    minInterval = minSeconds;
    maxInterval = maxSeconds;
    StartAnimation(newState);
}

void BusFace::StartAnimation(BusState newState) {
    if (newState == state)
        return;
    // A pending entry step stays: it enters whatever state is current when it fires.
    CancelInvoke(kLoopStep);
    // The name is built from the old mood, so this must come before state changes. From idle to
    // sad it plays "idle_out", and "sad_in" follows after that clip's length.
    const float outLength = PlayAsCurrent(BusStateName(state) + "_out", false);
    state = newState;
    Invoke(kEnterStep, outLength);
}

void BusFace::StartAnimation() {
    const float inLength = PlayAsCurrent(BusStateName(state) + "_in", false);
    Invoke(kLoopStep, inLength);
}

void BusFace::PlayLoopAnimation() {
    const float length = PlayAsCurrent(BusStateName(state), false);
    // The delay counts from the start of this play: a 2 second clip with pauses of 1 to 4 repeats
    // after 3 to 6 seconds.
    Invoke(kLoopStep, length + engine::Random::Range(minInterval, maxInterval));
}
