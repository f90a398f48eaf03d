/*
 * Checks the state machine that animates the bus's face. A change of mood sets the state at once,
 * plays the old mood's \"_out\" clip, then the new one's \"_in\" clip, and then repeats the mood
 * clip with random pauses; the later steps are delayed calls made by name. The Turn methods skip
 * that chain and cross-fade directly, while Show and Move play the \"show\" clip without touching
 * the state. The tests use clips of known length and time the changes frame by frame.
 */
#include "game/scenery/BusFace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/scenery/SceneryClasses.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

// The three lengths differ, so a measured time shows which clip was running.
constexpr float kOut = 0.5f;
constexpr float kIn = 0.3f;
constexpr float kMood = 1.0f;

class BusFaceTest : public WorldTest {
protected:
    BusFaceTest() {
        RegisterSceneryClasses();
        Debug::ClearCapture();
    }

    // A face whose player has every mood with both transitions, plus "show".
    BusFace* MakeFace(const std::string& defaultClip = "idle",
                      const std::vector<std::string>& moods = {"idle", "happy", "itch", "sad", "thirsty"}) {
        // Clips and default clip are in place before the BusFace is added, because it sets up the
        // clips when added and takes its state from the default clip in Start. A second call
        // leaves the earlier face in the world and only points the fixture at the new one.
        GameObject* go = GameObject::Create("Face");
        animation = go->AddComponent<Animation>();
        animation->playAutomatically = false;
        for (const std::string& m : moods) {
            AddClip(m, kMood);
            AddClip(m + "_in", kIn);
            AddClip(m + "_out", kOut);
        }
        AddClip("show", 2.0f);
        animation->SetClip(animation->GetClip(defaultClip));
        face = go->AddComponent<BusFace>();
        Step();  // Start
        return face;
    }
    void AddClip(const std::string& name, float length) {
        auto clip = AnimationClip::Create(name);
        clip->SetLength(length);
        animation->AddClip(clip);
    }
    // Rounds up, so that the frames never cover less than the time asked for: 0.9 s at 0.02 s a
    // frame is about 45.
    static int SaturatingSteps(float seconds) { return Mathf::SaturatingToInt(std::ceil(seconds / kFrameDt)); }
    std::string Current() const { return animation->clip() ? animation->clip()->name() : std::string(); }
    // Frames until the current clip changes; its name in `name`. Seconds, or -1.
    float StepUntilClipChanges(std::string* name, float limit = 10.0f) {
        // Compares names only, so a clip that starts again under the same name goes unnoticed;
        // StepUntilRestarts is for that. On a timeout the caller's name is left as it was.
        const std::string before = Current();
        for (float t = kFrameDt; t <= limit; t += kFrameDt) {
            Step();
            if (Current() != before) {
                *name = Current();
                return t;
            }
        }
        return -1;
    }
    // Seconds until the named state starts playing again (after having stopped).
    float StepUntilRestarts(const std::string& clip, float limit = 20.0f) {
        // A clip that is playing now must stop before a start counts. Called on the frame a mood
        // starts, this therefore measures the whole clip plus the pause after it.
        bool stopped = !animation->IsPlaying(clip);
        for (float t = kFrameDt; t <= limit; t += kFrameDt) {
            Step();
            const bool playing = animation->IsPlaying(clip);
            if (!playing)
                stopped = true;
            else if (stopped)
                return t;
        }
        return -1;
    }

    Animation* animation = nullptr;
    BusFace* face = nullptr;
};

// No frame is stepped here, so the setup must happen while the component is being added. The layer
// of 3 given to \"idle\" beforehand has to be overwritten, and only clips named exactly after a
// state are set to loop.
TEST_F(BusFaceTest, SetUpLoopsTheMoodClipsOnLayerZeroOnly) {
    GameObject* go = GameObject::Create("Face");
    animation = go->AddComponent<Animation>();
    for (const char* n : {"idle", "happy_in", "show", "blink"}) AddClip(n, 1.0f);
    (*animation)["idle"].SetLayer(3);
    animation->SetClip(animation->GetClip("idle"));
    go->AddComponent<BusFace>();
    struct Case {
        const char* clip;
        WrapMode wrap;
        int layer;
    } cases[] = {{"idle", WrapMode::Loop, 0}, {"show", WrapMode::Loop, 0}, {"happy_in", WrapMode::Default, 0},
                 {"blink", WrapMode::Default, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        EXPECT_EQ((*animation)[c.clip].wrapMode(), c.wrap);
        EXPECT_EQ((*animation)[c.clip].layer(), c.layer);
    }
}

TEST_F(BusFaceTest, StartTakesTheStateFromTheDefaultClipIgnoringCase) {
    struct Case {
        const char* clip;
        BusState expected;
    } cases[] = {{"Happy", BusState::happy}, {"SAD", BusState::sad}, {"thirsty", BusState::thirsty},
                 {"Show", BusState::show}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        GameObject* go = GameObject::Create("Face");
        animation = go->AddComponent<Animation>();
        AddClip(c.clip, 1.0f);
        animation->SetClip(animation->GetClip(c.clip));
        BusFace* f = go->AddComponent<BusFace>();
        Step();
        EXPECT_EQ(f->State(), c.expected);
    }
}

// \"show\" is a state as well, so the first face logs nothing, and the single error belongs to
// \"blink\".
TEST_F(BusFaceTest, ADefaultClipThatIsNoStateLogsAndStaysIdle) {
    MakeFace("show");
    GameObject* go = GameObject::Create("Odd");
    animation = go->AddComponent<Animation>();
    AddClip("blink", 1.0f);
    animation->SetClip(animation->GetClip("blink"));
    BusFace* f = go->AddComponent<BusFace>();
    Step();
    EXPECT_EQ(f->state, BusState::idle);
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
    EXPECT_TRUE(Debug::Contains("blink"));
}

TEST_F(BusFaceTest, ChangeRunsOutClipThenInClipThenTheMoodWithARandomPause) {
    struct Case {
        const char* from;
        BusState to;
        uint32_t seed;
    } cases[] = {{"idle", BusState::happy, 1}, {"happy", BusState::sad, 42}, {"sad", BusState::idle, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        MakeFace(c.from);
        const std::string to = BusStateName(c.to);
        // Draws the two pauses in advance, then seeds again so that the face draws the same
        // values. This holds only while the pauses are the first draws the face makes, in this
        // order.
        Random::InitState(c.seed);
        const float pause1 = Random::Range(1.0f, 4.0f);
        const float pause2 = Random::Range(1.0f, 4.0f);
        Random::InitState(c.seed);

        face->StartAnimation(c.to);
        EXPECT_EQ(face->state, c.to);
        EXPECT_EQ(Current(), std::string(c.from) + "_out");
        EXPECT_TRUE(animation->IsPlaying(Current()));
        EXPECT_EQ((*animation)[Current()].wrapMode(), WrapMode::Once);

        std::string next;
        EXPECT_NEAR(StepUntilClipChanges(&next), kOut, 2 * kFrameDt);
        EXPECT_EQ(next, to + "_in");
        EXPECT_TRUE(animation->IsPlaying(next));
        EXPECT_NEAR(StepUntilClipChanges(&next), kIn, 2 * kFrameDt);
        EXPECT_EQ(next, to);
        // Setup had made this clip loop. The chain switches it to play once, since otherwise it
        // would never stop and leave room for a pause.
        EXPECT_EQ((*animation)[to].wrapMode(), WrapMode::Once);
        EXPECT_TRUE(animation->IsPlaying(to));

        EXPECT_NEAR(StepUntilRestarts(to), kMood + pause1, 2 * kFrameDt);
        EXPECT_NEAR(StepUntilRestarts(to), kMood + pause2, 2 * kFrameDt);
        EXPECT_EQ(Current(), to);
        // This face stays in the world during the next case. Left running, it would draw pauses
        // from the same generator and upset the values predicted there.
        face->StopAnimation();
    }
}

TEST_F(BusFaceTest, PausesStayWithinTheGivenIntervals) {
    MakeFace();
    face->StartAnimation(BusState::happy, 0.5f, 0.5f);
    EXPECT_EQ(face->minInterval, 0.5f);
    EXPECT_EQ(face->maxInterval, 0.5f);
    // 0.9 s ends inside the first run of the mood clip, which starts at 0.8 s. The unchecked wait
    // that follows lines up with a restart, so that the gaps measured after it are whole ones of
    // 1.0 + 0.5 s.
    Step(SaturatingSteps(kOut + kIn + 0.1f));
    StepUntilRestarts("happy");
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(StepUntilRestarts("happy"), kMood + 0.5f, 2 * kFrameDt);

    for (uint32_t seed : {3u, 11u, 2024u}) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        // From the second seed on, sad is already the state, so the call starts no new chain and
        // the running loop is measured again. Gaps should be 3 to 4 s: the clip of 1 s and a pause
        // of 2 to 3 s.
        face->StartAnimation(BusState::sad, 2.0f, 3.0f);
        Step(SaturatingSteps(kOut + kIn + 0.1f));
        StepUntilRestarts("sad");
        const float gap = StepUntilRestarts("sad");
        EXPECT_GE(gap, kMood + 2.0f - 2 * kFrameDt);
        EXPECT_LE(gap, kMood + 3.0f + 2 * kFrameDt);
    }
}

TEST_F(BusFaceTest, TheCurrentStateAgainDoesNothing) {
    MakeFace("happy");
    face->StartAnimation(BusState::happy);
    EXPECT_EQ(Current(), "happy");
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FALSE(face->IsInvoking());
}

// The state is happy from the first call on, although no happy clip has played yet, so the second
// change plays happy_out. The delayed step uses the state it finds when it runs, which is why
// sad_in comes next and happy_in never does.
TEST_F(BusFaceTest, TwoChangesWithinOneOutClipEnterTheLastStateTwice) {
    MakeFace();
    face->StartAnimation(BusState::happy);
    Step(5);
    face->StartAnimation(BusState::sad);
    EXPECT_EQ(Current(), "happy_out");
    EXPECT_EQ(face->state, BusState::sad);
    std::string next;
    StepUntilClipChanges(&next);
    EXPECT_EQ(next, "sad_in");
    Step(SaturatingSteps(kOut + kIn + 0.1f));
    EXPECT_EQ(Current(), "sad");
    EXPECT_TRUE(face->IsInvoking("PlayLoopAnimation"));
}

// A loop step left pending would start the new mood's clip on top of happy_out, before the
// transition is over.
TEST_F(BusFaceTest, AChangeCancelsThePendingLoopStep) {
    MakeFace();
    face->StartAnimation(BusState::happy);
    Step(SaturatingSteps(kOut + kIn + 0.1f));
    ASSERT_TRUE(face->IsInvoking("PlayLoopAnimation"));
    face->StartAnimation(BusState::idle);
    EXPECT_FALSE(face->IsInvoking("PlayLoopAnimation"));
    EXPECT_TRUE(face->IsInvoking("StartAnimation"));
    EXPECT_EQ(Current(), "happy_out");
}

TEST_F(BusFaceTest, StopCancelsEveryStepAndRewindsEveryClip) {
    MakeFace();
    face->StartAnimation(BusState::happy);
    // 0.6 s is past the out clip and inside happy_in, so the stop comes in the middle of the
    // chain.
    Step(SaturatingSteps(kOut + 0.1f));
    face->StopAnimation();
    EXPECT_FALSE(face->IsInvoking());
    EXPECT_FALSE(animation->isPlaying());
    for (AnimationState* s : animation->states()) EXPECT_EQ(s->time(), 0.0f) << s->name();
    Step(SaturatingSteps(5.0f));
    EXPECT_FALSE(animation->isPlaying());
    // Stopping rewinds the clips but leaves the current one selected.
    EXPECT_EQ(Current(), "happy_in");
}

TEST_F(BusFaceTest, TurnsCrossFadeAtOnceAndSetTheState) {
    struct Case {
        std::function<void(BusFace*)> turn;
        BusState state;
    } cases[] = {{&BusFace::TurnIdle, BusState::idle},         {&BusFace::TurnHappy, BusState::happy},
                 {&BusFace::TurnItch, BusState::itch},         {&BusFace::TurnSad, BusState::sad},
                 {&BusFace::TurnThirsty, BusState::thirsty},   {&BusFace::TurnLoopHappy, BusState::happy}};
    for (const Case& c : cases) {
        const std::string name = BusStateName(c.state);
        SCOPED_TRACE(name);
        MakeFace("show");
        // Gives the cross-fade something to fade from. By 0.4 s the new clip must have full weight
        // and \"show\" must have stopped.
        animation->Play("show");
        c.turn(face);
        EXPECT_EQ(face->state, c.state);
        EXPECT_TRUE(animation->IsPlaying(name));
        Step(SaturatingSteps(0.4f));
        EXPECT_FLOAT_EQ((*animation)[name].weight(), 1.0f);
        EXPECT_FALSE(animation->IsPlaying("show"));
        EXPECT_EQ((*animation)[name].wrapMode(), WrapMode::Loop);
    }
}

// Both paths share one clip state, so the wrap mode left by the chain would make happy stop after
// one run if the turn did not set it back.
TEST_F(BusFaceTest, TurnLoopHappyMakesHappyLoopAfterTheMoodChainPlayedItOnce) {
    MakeFace();
    face->StartAnimation(BusState::happy);
    Step(SaturatingSteps(kOut + kIn + 0.1f));
    ASSERT_EQ((*animation)["happy"].wrapMode(), WrapMode::Once);
    face->TurnLoopHappy();
    EXPECT_EQ((*animation)["happy"].wrapMode(), WrapMode::Loop);
}

TEST_F(BusFaceTest, ShowPlaysOnceAndMoveLoopsTheShowClipKeepingTheState) {
    MakeFace("sad");
    face->Show();
    EXPECT_EQ(Current(), "show");
    EXPECT_EQ((*animation)["show"].wrapMode(), WrapMode::Once);
    EXPECT_TRUE(animation->IsPlaying("show"));
    EXPECT_EQ(face->state, BusState::sad);
    // Just past the 2 s of the clip, so a single run has ended. The 4.5 s after Move cover more
    // than two runs, so only a looping clip can still be playing.
    Step(SaturatingSteps(2.1f));
    EXPECT_FALSE(animation->IsPlaying("show"));

    face->Move();
    EXPECT_EQ((*animation)["show"].wrapMode(), WrapMode::Loop);
    Step(SaturatingSteps(4.5f));
    EXPECT_TRUE(animation->IsPlaying("show"));
    EXPECT_EQ(face->state, BusState::sad);
}

// Delayed calls find their method through the registry, so a handler missing there would break the
// chain. Run by name, PlayLoopAnimation plays the current mood and schedules itself again, and
// StartAnimation takes no new state but enters the current one.
TEST_F(BusFaceTest, StepsRunByNameThroughTheRegistry) {
    const ClassInfo* info = ClassRegistry::FindByName("BusFace");
    ASSERT_NE(info, nullptr);
    for (const char* h : {"StartAnimation", "PlayLoopAnimation"}) EXPECT_NE(info->FindHandler(h), nullptr) << h;

    MakeFace("sad");
    face->SendMessage("PlayLoopAnimation");
    EXPECT_EQ(Current(), "sad");
    EXPECT_TRUE(face->IsInvoking("PlayLoopAnimation"));
    face->SendMessage("StartAnimation");
    EXPECT_EQ(Current(), "sad_in");
}

TEST_F(BusFaceTest, AMissingTransitionLogsAndTheChainGoesOn) {
    MakeFace("idle", {"idle", "happy"});
    face->StartAnimation(BusState::happy);
    EXPECT_EQ(Current(), "idle_out");
    Step(SaturatingSteps(kOut + kIn + 0.1f));
    EXPECT_EQ(Current(), "happy");
    // "show" has no transitions: leaving it logs and enters the next state at once.
    animation->SetClip(animation->GetClip("show"));
    // Set by hand together with the clip, so that the next change has to leave a state without an
    // \"_out\" clip. The missing clip counts as no waiting time: idle_in follows within two
    // frames, not after 0.5 s.
    face->state = BusState::show;
    Debug::ClearCapture();
    face->StartAnimation(BusState::idle);
    EXPECT_TRUE(Debug::Contains("show_out"));
    std::string next;
    EXPECT_LE(StepUntilClipChanges(&next), 2 * kFrameDt);
    EXPECT_EQ(next, "idle_in");
}

}  // namespace
