/*
 * Checks the playback state of audio sources and the sound the mixer makes of them. A test builds
 * a source, gives it orders such as Play or Pause, moves the world on with Step, and then reads
 * the source's time or pulls samples from the shared mixer. Orders show on the source at once, but
 * the mixer learns of them only at the end of a frame, so a Step has to lie between a change and
 * the Mix that should hear it. Tables of cases cover pitch and distance, and one test pulls sound
 * from a second thread while frames run.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/testing/ParamNames.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

// Also the rate of the test tone, so unless a test asks for another rate the output can be
// compared with the clip sample by sample.
constexpr int kRate = 22050;

class AudioSourceTest : public WorldTest {
protected:
    // Runs before each test body, so the audio classes are registered by the time a source is
    // added.
    AudioSourceTest() { RegisterAudioClasses(); }

    AudioSource* MakeSource(AudioClipPtr clip, const std::string& name = "Speaker") {
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        return s;
    }
    // 441 Hz at 22050 Hz makes exactly 50 samples per wave, so even a short mix reaches the peak.
    static AudioClipPtr OneSecondTone() { return AudioClip::Tone("tone", 441, 1.0f, 0.5f, kRate); }

    std::vector<float> Mix(int frames, int rate = kRate) {
        // Filled with a value no mix should produce: if Mix left the buffer alone or added to it,
        // a check for silence would see about 123.
        std::vector<float> out(static_cast<size_t>(frames) * 2, 123.0f);
        AudioMixer::Instance().Mix(out.data(), frames, rate);
        return out;
    }
    static float Peak(const std::vector<float>& v) {
        float p = 0;
        for (float s : v) p = std::max(p, std::abs(s));
        return p;
    }
};

TEST_F(AudioSourceTest, EndsAtTheClipEnd) {
    AudioSource* s = MakeSource(OneSecondTone());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Step(3, 0.25f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.75f);
    // Integer arithmetic: 22050 * 3 / 4 is 16537, the half sample being dropped.
    EXPECT_EQ(s->timeSamples(), kRate * 3 / 4);
    Step(1, 0.25f);
    // Arriving exactly at the end counts as ended, and the time goes back to 0 instead of staying
    // at 1.
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioSourceTest, LoopWraps) {
    AudioSource* s = MakeSource(OneSecondTone());
    s->loop = true;
    s->Play();
    Step(5, 0.25f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    // From 0.25 s a step of 3.5 s leads to 3.75 s, so the clip wraps three times within one step
    // and ends up at 0.75 s.
    Step(1, 3.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.75f);
}

// after is the length of the single step; playing and time are what the source should report when
// it is done.
struct PitchCase {
    float pitch;
    float after;
    bool playing;
    float time;
};

class AudioPitchTest : public AudioSourceTest, public testing::WithParamInterface<PitchCase> {};

TEST_P(AudioPitchTest, AdvancesByTimeTimesPitch) {
    const PitchCase& c = GetParam();
    AudioSource* s = MakeSource(OneSecondTone());
    s->pitch = c.pitch;
    s->Play();
    Step(1, c.after);
    EXPECT_EQ(s->isPlaying(), c.playing);
    EXPECT_FLOAT_EQ(s->time(), c.time);
}

// The position is step times pitch: 2 * 0.25 gives 0.5 s, and 2 * 0.5 reaches the end of the
// one-second clip. At pitch 0 the source stays at 0 and goes on counting as playing, however long
// the step.
INSTANTIATE_TEST_SUITE_P(Pitches, AudioPitchTest,
                         testing::Values(PitchCase{2.0f, 0.25f, true, 0.5f},
                                         PitchCase{2.0f, 0.5f, false, 0.0f},
                                         PitchCase{0.5f, 1.0f, true, 0.5f},
                                         PitchCase{0.5f, 2.0f, false, 0.0f},
                                         PitchCase{0.0f, 5.0f, true, 0.0f}),
                         testing_support::NameBy([](const PitchCase& c) {
                             // Pitch and step together name the test, so no two cases may share
                             // both.
                             return "Pitch" + testing_support::NumberName(c.pitch) + "After" +
                                    testing_support::NumberName(c.after);
                         }));

TEST_F(AudioSourceTest, RunsInRealTime) {
    AudioSource* s = MakeSource(OneSecondTone());
    s->Play();
    // With game time standing still the source must still advance by the full step.
    Time::SetTimeScale(0);
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, PlayDelayedWaitsThenPlays) {
    AudioSource* s = MakeSource(OneSecondTone());
    s->PlayDelayed(0.5f);
    Step(1, 0.25f);
    // A waiting source already counts as playing, though its time stands at 0 and it has no voice.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
    EXPECT_EQ(AudioMixer::Instance().voiceCount(), 0) << "silent while it waits";
    // The step runs 0.25 s past the end of the delay, and that remainder is played instead of
    // being lost to the frame.
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    EXPECT_EQ(AudioMixer::Instance().voiceCount(), 1);
    Step(1, 0.75f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PauseStopAndReplay) {
    AudioSource* s = MakeSource(OneSecondTone());
    s->Play();
    Step(1, 0.25f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // A whole second passes, enough to end the clip if the pause did not hold its position.
    Step(4, 0.25f);
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    s->UnPause();
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    s->Play();
    EXPECT_EQ(s->time(), 0) << "Play restarts a playing source";
    Step(1, 0.25f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
    // Stop has put the time back to 0, so this sets the starting point of the next Play: 0.6 +
    // 0.25 = 0.85 s.
    s->SetTime(0.6f);
    s->Play();
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(s->time(), 0.85f) << "a stopped source starts where its time was set";
}

TEST_F(AudioSourceTest, SeekClampsAndANewClipStops) {
    AudioSource* s = MakeSource(OneSecondTone());
    s->Play();
    // A position beyond the clip is held at its length, here 1 s.
    s->SetTime(5);
    EXPECT_EQ(s->time(), 1.0f);
    s->SetTimeSamples(kRate / 2);
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    s->SetClip(AudioClip::Tone("other", 300, 2.0f));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioSourceTest, PlayWithoutClipDoesNothing) {
    // Without a clip Play is ignored quietly: the source does not start and nothing is logged.
    AudioSource* s = MakeSource(nullptr);
    s->Play();
    Step(1, 0.1f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClip) {
    AudioSource* s = MakeSource(nullptr);
    s->PlayOneShot(AudioClip::Tone("ding", 880, 0.5f), 0.5f);
    // A one-shot alone makes the source count as playing, even with no clip of its own. Two steps
    // of 0.25 s use up the 0.5 s sound.
    EXPECT_TRUE(s->isPlaying());
    Step(1, 0.25f);
    EXPECT_TRUE(s->isPlaying());
    Step(1, 0.25f);
    EXPECT_FALSE(s->isPlaying());
    s->PlayOneShot(AudioClip::Tone("ding", 880, 0.5f));
    // Stop ends one-shots too, not just the source's clip.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisable) {
    GameObject* go = GameObject::Create("Speaker");
    // Switched off first, so that the clip is in place when the source wakes. Waking then starts
    // it at once, with no step needed.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(OneSecondTone());
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());

    GameObject* quiet = GameObject::Create("Quiet");
    quiet->SetActive(false);
    auto* q = quiet->AddComponent<AudioSource>();
    q->playOnAwake = false;
    q->SetClip(OneSecondTone());
    quiet->SetActive(true);
    EXPECT_FALSE(q->isPlaying());
}

TEST_F(AudioSourceTest, MixOfAToneFollowsTheClip) {
    AudioClipPtr tone = OneSecondTone();
    AudioSource* s = MakeSource(tone);
    s->Play();
    Step(1, 0.02f);  // the mixer learns about the source at the end of the frame
    const std::vector<float> out = Mix(256);
    const auto& d = *tone->data();
    // The step comes before the first mix, so the sound starts at 0.02 * 22050 = sample 441, not
    // at 0.
    const size_t start = static_cast<size_t>(0.02 * kRate);
    for (size_t i = 0; i < 256; ++i) {
        ASSERT_NEAR(out[2 * i], d[start + i], 1e-5f) << i;
        ASSERT_EQ(out[2 * i + 1], out[2 * i]) << "mono goes to both sides";
    }
    EXPECT_GT(Peak(out), 0.4f);
    // No step lies between the two pulls, so the mixer itself must have moved on by the 256 frames
    // it delivered.
    const std::vector<float> next = Mix(4);
    EXPECT_NEAR(next[0], d[start + 256], 1e-5f) << "the render cursor carries on";
}

TEST_F(AudioSourceTest, MixOfAMutedSourceIsSilent) {
    AudioSource* s = MakeSource(OneSecondTone());
    s->mute = true;
    s->Play();
    Step(1, 0.02f);
    EXPECT_EQ(Peak(Mix(512)), 0.0f);
    // Muting takes away the sound only; the source keeps running.
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, GlobalVolumeAndPause) {
    AudioSource* s = MakeSource(OneSecondTone());
    s->Play();
    Step(1, 0.02f);
    const float full = Peak(Mix(1024));
    AudioListener::SetVolume(0.5f);
    // The new volume reaches the mixer with this step; without it the next mix would still be at
    // full level.
    Step(1, 0.02f);
    EXPECT_NEAR(Peak(Mix(1024)), full * 0.5f, 0.02f);
    AudioListener::SetPause(true);
    const float t = s->time();
    Step(3, 0.1f);
    // An exact comparison: while the listener is paused, the source's time must not move at all.
    EXPECT_EQ(s->time(), t);
    EXPECT_EQ(Peak(Mix(512)), 0.0f);
    AudioListener::SetPause(false);
    Step(1, 0.1f);
    EXPECT_GT(s->time(), t);
}

TEST_F(AudioSourceTest, NewWorldResetsGlobals) {
    AudioListener::SetVolume(0.2f);
    AudioListener::SetPause(true);
    // Making a world puts the listener's volume and pause back to their defaults, so settings do
    // not carry over from one world to the next.
    World fresh;
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
}

TEST_F(AudioSourceTest, EndedSourceLeavesTheMix) {
    AudioSource* s = MakeSource(AudioClip::Tone("short", 441, 0.1f, 0.5f, kRate));
    s->Play();
    Step(1, 0.05f);
    EXPECT_EQ(AudioMixer::Instance().voiceCount(), 1);
    // 0.05 + 0.1 s passes the end of the 0.1 s clip, and the voice must be gone after the same
    // step.
    Step(1, 0.1f);
    EXPECT_EQ(AudioMixer::Instance().voiceCount(), 0);
    EXPECT_EQ(Peak(Mix(512)), 0.0f);
}

// gain is the factor expected for a source at this distance, with minDistance 2 and maxDistance
// 12.
struct RolloffCase {
    AudioRolloffMode mode;
    float blend;
    float distance;
    float gain;
};

class AudioRolloffTest : public AudioSourceTest, public testing::WithParamInterface<RolloffCase> {};

TEST_P(AudioRolloffTest, Attenuation) {
    const RolloffCase& c = GetParam();
    GameObject* ears = GameObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    AudioSource* s = MakeSource(OneSecondTone());
    s->spatialBlend = c.blend;
    s->rolloffMode = c.mode;
    s->minDistance = 2;
    s->maxDistance = 12;
    // The listener's object is never moved from where it was created, so z alone sets the
    // distance.
    s->transform()->SetPosition({0, 0, c.distance});
    EXPECT_NEAR(World::Current().System<AudioSystem>().Attenuation(*s), c.gain, 1e-5f);
}

// Linear falls from 1 at 2 to 0 at 12, so distance 7 gives (12 - 7) / 10 = 0.5. Logarithmic is 2 /
// distance, held from 12 onward, so 100 gives 2/12. Blend mixes the result with full gain: half of
// 0 and half of 1 is 0.5.
INSTANTIATE_TEST_SUITE_P(Modes, AudioRolloffTest,
                         testing::Values(RolloffCase{AudioRolloffMode::Linear, 1, 1, 1},
                                         RolloffCase{AudioRolloffMode::Linear, 1, 7, 0.5f},
                                         RolloffCase{AudioRolloffMode::Linear, 1, 20, 0},
                                         RolloffCase{AudioRolloffMode::Linear, 0.5f, 20, 0.5f},
                                         RolloffCase{AudioRolloffMode::Logarithmic, 1, 4, 0.5f},
                                         RolloffCase{AudioRolloffMode::Logarithmic, 1, 100, 2.0f / 12},
                                         RolloffCase{AudioRolloffMode::Logarithmic, 0, 100, 1}),
                         testing_support::NameBy([](const RolloffCase& c) {
                             return std::string(c.mode == AudioRolloffMode::Linear ? "Linear"
                                                                                   : "Logarithmic") +
                                    "Blend" + testing_support::NumberName(c.blend) + "At" +
                                    testing_support::NumberName(c.distance);
                         }));

TEST_F(AudioSourceTest, MixFromAnotherThreadWhileFramesRun) {
    AudioSource* s = MakeSource(OneSecondTone());
    s->loop = true;
    s->Play();
    std::atomic<bool> done{false};
    std::atomic<int> pulls{0};
    std::thread output([&] {
        std::vector<float> buf(512);
        while (!done) {
            // Pulled at 44100 Hz from clips at another rate, so the conversion also runs while the
            // frames change the sources.
            AudioMixer::Instance().Mix(buf.data(), 256, 44100);
            ++pulls;
        }
    });
    while (pulls.load() == 0) std::this_thread::yield();  // the output runs before and during the frames
    // 200 steps of 0.01 s make 2 s, so the loop wraps while ten one-shots come and go.
    for (int i = 0; i < 200; ++i) {
        if (i % 20 == 0)
            s->PlayOneShot(AudioClip::Noise("n", 0.05f));
        Step(1, 0.01f);
    }
    // Must be set before the join, since the output loop ends only when it sees it. The join in
    // turn must come before the atomics it uses go out of scope.
    done = true;
    output.join();
    EXPECT_GT(pulls.load(), 0);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, MixWithoutSourcesIsSilentAndSafe) {
    EXPECT_EQ(Peak(Mix(64)), 0.0f);
    // There is nowhere to write, so the call must return without touching memory.
    AudioMixer::Instance().Mix(nullptr, 64, kRate);
    std::vector<float> buf(8, 1.0f);
    // A rate of 0 allows no playback, yet the buffer has to be cleared: it starts out full of
    // ones, and the peak must be 0.
    AudioMixer::Instance().Mix(buf.data(), 4, 0);
    EXPECT_EQ(Peak(buf), 0.0f);
}

}  // namespace
