/*
 * Steps a world by chosen amounts of time and checks which sprite an animated sprite shows and
 * which callbacks it fires. The fixture builds four sprites in one atlas and three clips over
 * them, one for each wrap mode. A listener shared by the fixture records completions and frame
 * events, so a test plays a clip, steps the world and then compares ids and records.
 */
#include "engine/sprite2d/AnimatedSprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sprite2d/Sprite2DClasses.h"

namespace engine {
namespace {

// The clips run at 10 frames per second, so one step of 0.1 s moves exactly one frame.
constexpr float kDt = 0.1f;

struct Listener {
    std::vector<std::string> completed;
    std::vector<int> events;
    // Only used as a switch: when it is set, the handler starts "loop" on the sprite that
    // reported, while the completion is still being delivered.
    AnimatedSprite* replayOnComplete = nullptr;
    void OnCompleted(AnimatedSprite* s, const SpriteAnimationClip* clip) {
        completed.push_back(clip->name);
        if (replayOnComplete)
            s->Play("loop");
    }
    void OnEvent(AnimatedSprite*, const SpriteAnimationClip*, int frame) { events.push_back(frame); }
};

class AnimatedSpriteTest : public testing::Test {
protected:
    void SetUp() override {
        // Some tests provoke errors on purpose. They stay off the console, and clearing the
        // capture lets error counts start at zero.
        Debug::SetStderr(false);
        Debug::ClearCapture();
        RegisterSprite2DClasses();
        collection = SpriteCollection::Create("frames");
        collection->AddAtlas(64, 16);
        for (int i = 0; i < 4; ++i)
            collection->AddSprite("f" + std::to_string(i), 0, Rect{16.0f * i, 0, 16, 16});
        library = SpriteAnimation::Create();
        // The order matters: tests reach "loop" by its index, 1.
        library->AddClip("once", collection, {0, 1, 2}, 10, SpriteAnimationClip::WrapMode::Once);
        library->AddClip("loop", collection, {0, 1, 2}, 10, SpriteAnimationClip::WrapMode::Loop);
        library->AddClip("pingpong", collection, {0, 1, 2, 3}, 10, SpriteAnimationClip::WrapMode::PingPong);
        sprite = GameObject::Create("Anim")->AddComponent<AnimatedSprite>();
        sprite->SetSprite(collection, 0);
        sprite->library = library;
        sprite->animationCompleted.Add(&listener, &Listener::OnCompleted);
        sprite->animationEventTriggered.Add(&listener, &Listener::OnEvent);
    }
    // The id is read after each step, so the frame shown right after Play is not in the list.
    std::vector<int> PlayFrames(int frames) {
        std::vector<int> ids;
        for (int i = 0; i < frames; ++i) {
            world.Step(kDt);
            ids.push_back(sprite->spriteId());
        }
        return ids;
    }

    World world;
    SpriteCollectionPtr collection;
    SpriteAnimationPtr library;
    AnimatedSprite* sprite = nullptr;
    Listener listener;
};

// Three frames at 10 per second last 0.3 s. Two steps reach the last frame, and the third uses up
// its time and completes the clip without changing the sprite.
TEST_F(AnimatedSpriteTest, OnceClipCompletesAfterItsLastFrame) {
    int callbacks = 0;
    sprite->AnimationCompleted = [&](AnimatedSprite*, const SpriteAnimationClip*) { ++callbacks; };
    ASSERT_TRUE(sprite->Play("once"));
    EXPECT_TRUE(sprite->IsPlaying("once"));
    EXPECT_EQ(PlayFrames(2), (std::vector<int>{1, 2}));
    EXPECT_TRUE(listener.completed.empty());  // the last frame is still showing
    EXPECT_EQ(PlayFrames(1), (std::vector<int>{2}));
    EXPECT_EQ(listener.completed, (std::vector<std::string>{"once"}));
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(sprite->isPlaying());
    // Further steps must neither report again nor leave the last frame.
    PlayFrames(5);
    EXPECT_EQ(listener.completed.size(), 1u);
    EXPECT_EQ(sprite->spriteId(), 2);
}

TEST_F(AnimatedSpriteTest, LargeStepPastTheEndCompletesOnce) {
    sprite->Play("once");
    // Fifty frames' worth of time for a clip of three: it must clamp to the last frame and report
    // once.
    world.Step(5.0f);
    EXPECT_EQ(listener.completed.size(), 1u);
    EXPECT_EQ(sprite->spriteId(), 2);
}

TEST_F(AnimatedSpriteTest, LoopAndPingPongFrameOrder) {
    sprite->Play("loop");
    EXPECT_EQ(PlayFrames(5), (std::vector<int>{1, 2, 0, 1, 2}));
    sprite->Play("pingpong");
    // The end frames are not doubled, so four frames make a cycle of six: 0, 1, 2, 3, 2, 1.
    EXPECT_EQ(PlayFrames(8), (std::vector<int>{1, 2, 3, 2, 1, 0, 1, 2}));
    EXPECT_TRUE(listener.completed.empty());
}

TEST_F(AnimatedSpriteTest, PlayingTheSameClipDoesNotRestartIt) {
    sprite->Play("loop");
    PlayFrames(1);
    sprite->Play("loop");
    EXPECT_EQ(sprite->spriteId(), 1);
    // Unlike Play, this restarts a running clip, and the new frame shows at once without a step.
    sprite->PlayFromFrame("loop", 0);
    EXPECT_EQ(sprite->spriteId(), 0);
}

TEST_F(AnimatedSpriteTest, CompletionHandlerMayPlayTheNextClip) {
    listener.replayOnComplete = sprite;
    sprite->Play("once");
    PlayFrames(3);
    EXPECT_TRUE(sprite->IsPlaying("loop"));
    // The clip started in the handler begins at frame 0 and moves on normally, so finishing the
    // old clip must not overwrite the new state.
    EXPECT_EQ(PlayFrames(1), (std::vector<int>{1}));
}

TEST_F(AnimatedSpriteTest, StopHoldsTheFrameWithoutCompletion) {
    sprite->Play("once");
    PlayFrames(1);
    // Stopping early is not completion, so no listener hears of it.
    sprite->Stop();
    PlayFrames(5);
    EXPECT_EQ(sprite->spriteId(), 1);
    EXPECT_TRUE(listener.completed.empty());
}

TEST_F(AnimatedSpriteTest, PauseHoldsTime) {
    sprite->Play("loop");
    sprite->Pause();
    // The 0.3 s spent paused must not be made up after Resume, which goes on from frame 0 to 1.
    PlayFrames(3);
    EXPECT_EQ(sprite->spriteId(), 0);
    sprite->Resume();
    EXPECT_EQ(PlayFrames(1), (std::vector<int>{1}));
}

TEST_F(AnimatedSpriteTest, FrameEventsFireForEveryFramePassed) {
    // Frames without event info fire nothing, so only arrivals at frame 1 of "loop" are recorded.
    library->clips[1].frames[1].eventInfo = "step";
    sprite->Play("loop");
    // 0.35 s is 3.5 frames, so frame 1 is passed once although it is no longer the one showing.
    world.Step(0.35f);  // frames 1, 2, 0, 1... stops at step 3 (frame 0)
    EXPECT_EQ(listener.events, (std::vector<int>{1}));
    // In total 4.5 frames, which is the fourth step and frame 1 again.
    world.Step(0.1f);
    EXPECT_EQ(listener.events, (std::vector<int>{1, 1}));
}

TEST_F(AnimatedSpriteTest, UnknownOrEmptyClipIsRefused) {
    EXPECT_FALSE(sprite->Play("nope"));
    library->clips.push_back({"empty", 10, {}, SpriteAnimationClip::WrapMode::Loop});
    EXPECT_FALSE(sprite->Play("empty"));
    EXPECT_FALSE(sprite->isPlaying());
    // One error for the unknown name and one for the clip without frames.
    EXPECT_EQ(Debug::Count(LogType::Error), 2);
}

TEST_F(AnimatedSpriteTest, PlayAutomaticallyStartsTheDefaultClip) {
    auto* other = GameObject::Create("Auto")->AddComponent<AnimatedSprite>();
    other->SetSprite(collection, 0);
    other->library = library;
    other->defaultClipId = 1;
    // Set before the first step, because the start happens there; the test never calls Play.
    other->playAutomatically = true;
    world.Step(kDt);
    EXPECT_TRUE(other->IsPlaying("loop"));
}

}  // namespace
}  // namespace engine
