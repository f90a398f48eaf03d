/*
 * Exercises the static helpers that put an animation player at a given time or fraction,
 * optionally leave it playing, and change the speed of its states. The fixture gives one object
 * two clips that drive different axes, so a pose of the default clip can be read from local x
 * alone. The second clip is there to show which states a speed change reaches. Calls on a null
 * player are judged by the number of captured error lines.
 */
#include "toolkit/AnimationHelper.h"

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/testing/WorldFixture.h"

namespace {

class AnimationHelperTest : public WorldTest {
protected:
    void SetUp() override {
        object = engine::GameObject::Create("Lid");
        animation = object->AddComponent<engine::Animation>();
        // With automatic play off, x moves only when a test poses or plays the clip.
        animation->playAutomatically = false;
        auto slide = engine::AnimationClip::Create("slide");
        // x is 5 times the clip time: 1 s gives 5, a quarter of the 2 s length gives 2.5, and the
        // end gives 10.
        slide->SetCurve("", "localPosition.x", engine::AnimationCurve::Linear(0, 0, 2, 10));
        auto lift = engine::AnimationClip::Create("lift");
        lift->SetCurve("", "localPosition.y", engine::AnimationCurve::Linear(0, 0, 1, 4));
        animation->AddClip(lift);
        // slide becomes the default clip, the one the pose helpers act on without being given a
        // name.
        animation->SetClip(slide);
        Step();
    }
    float X() const { return object->transform()->localPosition().x; }

    engine::GameObject* object = nullptr;
    engine::Animation* animation = nullptr;
};

TEST_F(AnimationHelperTest, SetToTimeAndPercentagePoseAtOnceAndStop) {
    AnimationHelper::SetToTime(animation, 1.0f);
    EXPECT_FLOAT_EQ(X(), 5.0f);
    EXPECT_FALSE(animation->isPlaying());

    AnimationHelper::SetToPercentage(animation, 0.25f);
    EXPECT_FLOAT_EQ(X(), 2.5f);
    EXPECT_FALSE(animation->isPlaying());

    AnimationHelper::SetToEnd(animation);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    Step(5);
    EXPECT_FLOAT_EQ(X(), 10.0f);  // stopped: the pose stays
}

TEST_F(AnimationHelperTest, AndPlayVariantsKeepPlayingFromThePose) {
    AnimationHelper::SetToPercentageAndPlay(animation, 0.5f, 2.0f);
    EXPECT_FLOAT_EQ(X(), 5.0f);
    EXPECT_TRUE(animation->IsPlaying("slide"));
    for (engine::AnimationState* s : animation->states()) EXPECT_EQ(s->speed(), 2.0f) << s->name();
    // A quarter of a second at speed 2 moves the clip from 1 s to 1.5 s, so x goes from 5 to 7.5.
    Step(1, 0.25f);
    EXPECT_NEAR(X(), 7.5f, 1e-4f);

    // With the speed left out, both states must go back to 1 instead of keeping the 2 set above.
    AnimationHelper::SetToTimeAndPlay(animation, 0.4f);
    EXPECT_NEAR(X(), 2.0f, 1e-4f);
    for (engine::AnimationState* s : animation->states()) EXPECT_EQ(s->speed(), 1.0f) << s->name();
    Step(1, 0.2f);
    EXPECT_NEAR(X(), 3.0f, 1e-4f);
}

TEST_F(AnimationHelperTest, SetPlaySpeedPicksTheStates) {
    struct Case {
        const char* label;
        void (*apply)(engine::Animation*);
        float slide, lift;
    };
    // The two numbers are the speeds expected afterwards. The last argument inverts the choice:
    // true changes the states other than the named one.
    const Case cases[] = {
        {"all", [](engine::Animation* a) { AnimationHelper::SetPlaySpeed(a, 0.0f); }, 0.0f, 0.0f},
        {"named", [](engine::Animation* a) { AnimationHelper::SetPlaySpeed(a, 0.0f, "lift"); }, 1.0f, 0.0f},
        {"named, not inverted",
         [](engine::Animation* a) { AnimationHelper::SetPlaySpeed(a, 0.0f, "lift", false); }, 1.0f, 0.0f},
        {"all but named", [](engine::Animation* a) { AnimationHelper::SetPlaySpeed(a, 0.0f, "lift", true); },
         0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // Both states start each case at 1, so a 1 in the table means the call left that state
        // alone.
        AnimationHelper::SetPlaySpeed(animation, 1.0f);
        c.apply(animation);
        EXPECT_EQ(animation->GetState("slide")->speed(), c.slide) << c.label;
        EXPECT_EQ(animation->GetState("lift")->speed(), c.lift) << c.label;
    }
}

TEST_F(AnimationHelperTest, MissingPlayerIsAnErrorLine) {
    engine::Debug::ClearCapture();
    AnimationHelper::SetToEnd(nullptr);
    AnimationHelper::SetPlaySpeed(nullptr, 1.0f);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 2);
}

}  // namespace
