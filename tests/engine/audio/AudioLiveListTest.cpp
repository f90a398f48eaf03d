// The audio system looks only at the sources with something under way. Each case runs a
// script of changes twice, in a fresh world each time: once on the live list and once
// walking every source; after every frame the sources' state and the mixed samples must
// be the same.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/testing/ParamNames.h"

using namespace engine;

namespace {

// Stage makes its clips at this rate and the mix is pulled at it, so at normal pitch one output
// frame matches one clip sample.
constexpr int kRate = 22050;
constexpr float kDt = 0.02f;
// 18 frames of 0.02 s make 0.36 s: long enough for the 0.2 s tone to end after about 10 frames,
// too short for the 0.5 s chord to end by itself unless a script seeks.
constexpr int kFrames = 18;
// A step covers 0.02 * 22050 = 441 samples, so each pull hears only the first part of a frame's
// worth.
constexpr int kMixFrames = 96;

// Three sources: "A" with a 0.2 s tone, "B" with a 0.5 s chord, "C" with no clip, and a
// listener beside them (B is half 3D). Nothing plays at the start.
struct Stage {
    // Plain pointers, which dangle once a destroyed object is flushed. A script must not touch a
    // source in the frames after the one that destroys it.
    AudioSource* a = nullptr;
    AudioSource* b = nullptr;
    AudioSource* c = nullptr;
    AudioClipPtr shortTone, chord, ding;

    static AudioSource* Make(const std::string& name, AudioClipPtr clip) {
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        // The clip is given after the component was added to an active object, so play on awake
        // finds nothing to start.
        s->SetClip(std::move(clip));
        return s;
    }
    Stage() {
        shortTone = AudioClip::Tone("short", 441, 0.2f, 0.5f, kRate);
        chord = AudioClip::Chord("chord", {330, 440}, 0.5f, 0.4f, kRate);
        ding = AudioClip::Tone("ding", 880, 0.1f, 0.3f, kRate);
        GameObject::Create("Ears")->AddComponent<AudioListener>();
        a = Make("A", shortTone);
        b = Make("B", chord);
        b->spatialBlend = 0.5f;
        b->transform()->SetPosition({0, 0, 4});
        c = Make("C", nullptr);
    }
};

using Script = std::function<void(Stage&, int frame)>;

struct LiveCase {
    const char* name;
    Script script;  // runs before each frame
};

// A source that is gone and one that is merely silent both show zero times; alive tells them
// apart.
struct SourceState {
    bool alive = false;
    bool playing = false;
    float time = 0;
    int timeSamples = 0;
    bool operator==(const SourceState&) const = default;
};

struct FrameTrace {
    std::vector<SourceState> sources;
    int voices = 0;
    std::vector<float> mix;
};

// The reference gives null once the object is really gone, which yields the default state with
// alive false.
SourceState StateOf(const Ref<AudioSource>& ref) {
    const AudioSource* s = ref.Get();
    if (!s)
        return {};
    return {true, s->isPlaying(), s->time(), s->timeSamples()};
}

// Plays one script in a world of its own and records every frame. liveAtEnd may be null when the
// caller has no use for the list size.
std::vector<FrameTrace> RunScript(const Script& script, bool walkAll, int* liveAtEnd) {
    Debug::SetStderr(false);
    Debug::ClearCapture();
    World world;
    RegisterAudioClasses();
    // Set before the stage exists, so that no source is ever started under the other mode.
    world.System<AudioSystem>().walkAllSources = walkAll;
    Stage stage;
    // Taken while all three sources exist; unlike the stage's pointers they can still be asked
    // after a script destroys one.
    const Ref<AudioSource> refs[] = {stage.a, stage.b, stage.c};
    std::vector<FrameTrace> trace;
    for (int f = 0; f < kFrames; ++f) {
        // The order matters: changes first, then the step that passes them on to the mixer, then
        // the state, then the mix. Each trace entry thus shows what the script did in that same
        // frame.
        script(stage, f);
        world.Step(kDt);
        FrameTrace t;
        for (const auto& r : refs) t.sources.push_back(StateOf(r));
        t.voices = AudioMixer::Instance().voiceCount();
        t.mix.assign(static_cast<size_t>(kMixFrames) * 2, 0.0f);
        AudioMixer::Instance().Mix(t.mix.data(), kMixFrames, kRate);
        trace.push_back(std::move(t));
    }
    if (liveAtEnd)
        *liveAtEnd = world.System<AudioSystem>().liveListSize();
    // EXPECT rather than ASSERT, because GoogleTest's fatal checks only compile in functions that
    // return void.
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
    return trace;
}

class AudioLiveListTest : public testing::TestWithParam<LiveCase> {};

TEST_P(AudioLiveListTest, SameFramesAsWalkingEverySource) {
    const Script& script = GetParam().script;
    // Starts at -1 so that a run which never fills it in fails the lower bound at the end.
    int live = -1;
    const std::vector<FrameTrace> listed = RunScript(script, false, &live);
    const std::vector<FrameTrace> walked = RunScript(script, true, nullptr);
    ASSERT_EQ(listed.size(), walked.size());
    bool anySound = false;
    for (size_t f = 0; f < listed.size(); ++f) {
        for (size_t i = 0; i < listed[f].sources.size(); ++i) {
            const SourceState& x = listed[f].sources[i];
            const SourceState& y = walked[f].sources[i];
            EXPECT_EQ(x.alive, y.alive) << "frame " << f << " source " << i;
            EXPECT_EQ(x.playing, y.playing) << "frame " << f << " source " << i;
            // Times are compared exactly, since both runs do the same arithmetic for a source.
            // Only the mix, a sum over several voices, needs a tolerance.
            EXPECT_EQ(x.time, y.time) << "frame " << f << " source " << i;
            EXPECT_EQ(x.timeSamples, y.timeSamples) << "frame " << f << " source " << i;
        }
        EXPECT_EQ(listed[f].voices, walked[f].voices) << "frame " << f;
        for (size_t k = 0; k < listed[f].mix.size(); ++k) {
            // Voices are summed in the order of their sources' slots, which two worlds
            // may hand out differently: the last bit of a sum may differ.
            ASSERT_NEAR(listed[f].mix[k], walked[f].mix[k], 1e-6f) << "frame " << f << " sample " << k;
            // Two silent runs would agree trivially, so each case must be heard at least once.
            anySound = anySound || listed[f].mix[k] != 0.0f;
        }
    }
    EXPECT_TRUE(anySound) << "the case should make some sound";
    // Whatever is still under way at the end is all that is listed.
    int underWay = 0;
    for (const SourceState& s : listed.back().sources) underWay += s.playing ? 1 : 0;
    EXPECT_LE(live, 3);
    // Only a lower bound: a paused source does not count as playing, yet it may still be listed.
    EXPECT_GE(live, underWay);
}

// Frames run from 0 to 17 and each change comes before its frame's step. In the first case the
// tone starts at frame 1 and ends after 10 steps, so the frames left over check that it stays
// silent in both modes.
const LiveCase kCases[] = {
    {"PlayToTheEnd", [](Stage& s, int f) { if (f == 1) s.a->Play(); }},
    {"LoopRunsOn",
     [](Stage& s, int f) {
         // 0.36 s runs past the end of the 0.2 s tone once, so the wrap is part of the comparison.
         if (f == 0) {
             s.a->loop = true;
             s.a->Play();
         }
     }},
    {"StartedAndStoppedInOneFrame",
     [](Stage& s, int f) {
         // B gives the case its sound. A is started and stopped between two steps, so the next
         // pass meets a source with nothing left to do.
         if (f == 1)
             s.b->Play();
         if (f == 3) {
             s.a->Play();
             s.a->Stop();
         }
     }},
    {"StoppedAndStartedInOneFrame",
     [](Stage& s, int f) {
         if (f == 1)
             s.b->Play();
         // The restart goes back to the beginning: after three steps B stands at 0.06 s, and after
         // this frame's step at 0.02 s instead of 0.08 s.
         if (f == 4) {
             s.b->Stop();
             s.b->Play();
         }
     }},
    {"EndedThenPlayedAgain",
     [](Stage& s, int f) {
         // The first run is over after about 10 frames, so by frame 13 the source has had time to
         // leave the list and has to get back on it.
         if (f == 0 || f == 13)
             s.a->Play();
     }},
    {"PauseAndUnPause",
     [](Stage& s, int f) {
         if (f == 1)
             s.a->Play();
         // A has run for two steps, waits through four, and goes on from 0.04 s at frame 7. It
         // then ends within the remaining frames.
         if (f == 3)
             s.a->Pause();
         if (f == 7)
             s.a->UnPause();
     }},
    {"StopWhilePaused",
     [](Stage& s, int f) {
         if (f == 0)
             s.b->Play();
         if (f == 2)
             s.b->Pause();
         // Stopping a paused source must also forget its position, so the Play at frame 6 starts
         // from zero.
         if (f == 4)
             s.b->Stop();
         if (f == 6)
             s.b->Play();
     }},
    {"DisabledAndEnabled",
     [](Stage& s, int f) {
         if (f == 0)
             s.b->Play();
         if (f == 3)
             s.b->SetEnabled(false);
         if (f == 6)
             s.b->SetEnabled(true);  // plays on enable again
     }},
    {"ObjectSwitchedOffAndOn",
     [](Stage& s, int f) {
         if (f == 0)
             s.b->Play();
         // The same switch as in the case before, but reached through the object instead of the
         // component.
         if (f == 2)
             s.b->gameObject()->SetActive(false);
         if (f == 5)
             s.b->gameObject()->SetActive(true);
     }},
    {"PlayedWhileDisabled",
     [](Stage& s, int f) {
         if (f == 0) {
             // A is unheard while disabled, so B has to supply the sound the case needs.
             s.b->Play();
             s.a->SetEnabled(false);
             s.a->Play();  // runs on, unheard
         }
         if (f == 4)
             s.a->SetEnabled(true);
     }},
    {"DestroyedWhilePlaying",
     [](Stage& s, int f) {
         if (f == 0) {
             s.a->Play();
             s.b->Play();
         }
         // A keeps playing, which shows that dropping B does not disturb its neighbour. B has to
         // vanish in the same frame in both modes.
         if (f == 3)
             Destroy(s.b->gameObject());
     }},
    {"DestroyedAndPlayedInOneFrame",
     [](Stage& s, int f) {
         if (f == 0)
             s.b->Play();
         if (f == 2) {
             Destroy(s.a->gameObject());
             s.a->Play();  // marked, not yet gone: runs to the flush, unheard
         }
     }},
    {"ClipSwappedWhilePlaying",
     [](Stage& s, int f) {
         if (f == 0)
             s.a->Play();
         // A new clip stops the source, so A is silent for frames 3 and 4 and then plays the chord
         // from its start.
         if (f == 3)
             s.a->SetClip(s.chord);
         if (f == 5)
             s.a->Play();
     }},
    {"ClipSwappedAndPlayedInOneFrame",
     [](Stage& s, int f) {
         if (f == 0)
             s.b->Play();
         // The stop that comes with the new clip and the new start fall between two steps, so the
         // mixer must move from the chord to the tone without a silent frame between.
         if (f == 2) {
             s.b->SetClip(s.shortTone);
             s.b->Play();
         }
     }},
    {"ClipGivenToASilentSource",
     [](Stage& s, int f) {
         // C has never played before. The 0.1 s ding lasts five steps, so C starts and ends within
         // the case.
         if (f == 2) {
             s.c->SetClip(s.ding);
             s.c->Play();
         }
     }},
    {"OneShotsOverSilenceAndOverAClip",
     [](Stage& s, int f) {
         if (f == 1)
             s.c->PlayOneShot(s.ding, 0.5f);
         if (f == 2)
             s.b->Play();
         // The one-shot takes five steps and is over before the Stop at frame 12, which therefore
         // ends only the chord.
         if (f == 4)
             s.b->PlayOneShot(s.ding);
         if (f == 12)
             s.b->Stop();
     }},
    {"OneShotPausedAndStopped",
     [](Stage& s, int f) {
         // The 0.5 s chord outlasts the 18 frames, so it is the Stop at frame 8 that ends it.
         if (f == 0)
             s.c->PlayOneShot(s.chord);
         if (f == 2)
             s.c->Pause();
         if (f == 5)
             s.c->UnPause();
         if (f == 8)
             s.c->Stop();
     }},
    {"PlayDelayed",
     [](Stage& s, int f) {
         // Five steps of waiting and ten of playing fit into the 18 frames. While it waits the
         // source has no voice, but its delay must still be counted down.
         if (f == 0)
             s.a->PlayDelayed(0.1f);
     }},
    {"SeekWhilePlayingAndStopped",
     [](Stage& s, int f) {
         if (f == 0)
             s.b->Play();
         // From 0.4 s only 0.1 s of the chord is left, so it ends about five steps later. A is
         // moved while stopped and has to keep that position for its Play.
         if (f == 2)
             s.b->SetTime(0.4f);
         if (f == 6)
             s.a->SetTime(0.1f);
         if (f == 7)
             s.a->Play();
     }},
    {"ListenerPauseWithAnIgnoringSource",
     [](Stage& s, int f) {
         // The listener's pause holds B from frame 2 to 5 while A loops on, so both kinds of
         // source share the same frames.
         if (f == 0) {
             s.a->ignoreListenerPause = true;
             s.a->loop = true;
             s.a->Play();
             s.b->Play();
         }
         if (f == 2)
             AudioListener::SetPause(true);
         if (f == 6)
             AudioListener::SetPause(false);
     }},
    {"MutedAndVolume",
     [](Stage& s, int f) {
         if (f == 0)
             s.b->Play();
         // A muted source keeps its place: when the sound returns at frame 4, it must be where it
         // would have been without the mute.
         if (f == 2)
             s.b->mute = true;
         if (f == 4) {
             s.b->mute = false;
             s.b->volume = 0.3f;
         }
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, AudioLiveListTest, testing::ValuesIn(kCases),
                         testing_support::NameBy([](const LiveCase& c) { return std::string(c.name); }));

// A source started on an object that is not yet active waits, unadvanced, until it
// wakes (as when every source was walked: it is not taken in before its Awake).
TEST(AudioLiveListWakeTest, StartedBeforeItsObjectWokeRunsFromItsWaking) {
    // Returns the time before waking, the time after it, whether the source plays, and a short
    // mix.
    auto script = [](bool walkAll) {
        Debug::SetStderr(false);
        World world;
        RegisterAudioClasses();
        world.System<AudioSystem>().walkAllSources = walkAll;
        GameObject* go = GameObject::Create("Late");
        // Switched off before the component is added, so the source has not woken when Play is
        // called.
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        // Turned off so that waking cannot start the sound itself; what is heard must come from
        // the earlier Play.
        s->playOnAwake = false;
        s->SetClip(AudioClip::Tone("t", 441, 1.0f, 0.5f, kRate));
        s->Play();
        world.StepFrames(3, kDt);
        const float before = s->time();
        go->SetActive(true);
        world.StepFrames(2, kDt);
        std::vector<float> mix(64, 0.0f);
        AudioMixer::Instance().Mix(mix.data(), 32, kRate);
        return std::make_tuple(before, s->time(), s->isPlaying(), mix);
    };
    const auto listed = script(false);
    const auto walked = script(true);
    EXPECT_EQ(std::get<0>(listed), std::get<0>(walked));
    EXPECT_EQ(std::get<1>(listed), std::get<1>(walked));
    EXPECT_EQ(std::get<2>(listed), std::get<2>(walked));
    EXPECT_EQ(std::get<3>(listed), std::get<3>(walked));
    EXPECT_EQ(std::get<0>(listed), 0.0f);
    // Only the two steps after waking count, 2 * 0.02 = 0.04 s; the three before it leave no
    // trace.
    EXPECT_NEAR(std::get<1>(listed), 2 * kDt, 1e-6f);
}

// Silent sources cost nothing per frame: only the ones under way are listed, and a
// source leaves the list at the pass after it stops.
TEST(AudioLiveListWakeTest, OnlyStartedSourcesAreListed) {
    Debug::SetStderr(false);
    World world;
    RegisterAudioClasses();
    AudioSystem& audio = world.System<AudioSystem>();
    AudioClipPtr clip = AudioClip::Tone("t", 441, 0.1f, 0.5f, kRate);
    std::vector<AudioSource*> all;
    for (int i = 0; i < 200; ++i) all.push_back(Stage::Make("S" + std::to_string(i), clip));
    world.StepFrames(2, kDt);
    EXPECT_EQ(audio.liveListSize(), 0);
    all[5]->Play();
    all[5]->Stop();
    // Play, Stop and Play again without a step between must not enter the source twice, so with
    // the one-shot the count is 2. It is read before any step: starting a sound lists its source
    // at once.
    all[5]->Play();  // listed once
    all[150]->PlayOneShot(clip);
    EXPECT_EQ(audio.liveListSize(), 2);
    world.Step(kDt);
    EXPECT_EQ(audio.liveListSize(), 2);
    all[150]->Stop();
    // Stop alone does not shorten the list. The entry goes in the next pass, so a step is needed
    // before counting.
    world.Step(kDt);
    EXPECT_EQ(audio.liveListSize(), 1);
    // Together with the two steps above this makes 7 * 0.02 = 0.14 s, past the 0.1 s clip.
    world.StepFrames(5, kDt);  // the clip ends
    EXPECT_FALSE(all[5]->isPlaying());
    EXPECT_EQ(audio.liveListSize(), 0);
}

}  // namespace
