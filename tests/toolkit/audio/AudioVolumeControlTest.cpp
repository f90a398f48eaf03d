/*
 * Checks how a control works out the volume of the AudioSource beside it: relative volume times
 * maxVolume times the global volume for its kind, sound or music. A control enters instances()
 * when it starts and then takes over a global volume set earlier. Fades move the relative volume
 * toward a target frame by frame, and the frame after the target is reached ends the fade or
 * destroys the object. The tests therefore drive time with Step and count frames exactly.
 */
#include "toolkit/audio/AudioVolumeControl.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/audio/ToolkitAudioClasses.h"

namespace {

class AudioVolumeControlTest : public WorldTest {
protected:
    AudioVolumeControlTest() {
        engine::RegisterAudioClasses();
        RegisterToolkitAudioClasses();
    }

    // Start has not run when this returns, so a test needs a Step before the control is
    // registered.
    AudioVolumeControl* MakeControl(bool isMusic, float maxVolume = 1.0f, const char* name = "sound") {
        auto* object = engine::GameObject::Create(name);
        object->AddComponent<engine::AudioSource>()->playOnAwake = false;
        auto* control = object->AddComponent<AudioVolumeControl>();
        control->isMusic = isMusic;
        control->maxVolume = maxVolume;
        return control;
    }
    static float VolumeOf(AudioVolumeControl* c) { return c->GetComponent<engine::AudioSource>()->volume; }
};

struct GlobalCase {
    const char* name;
    float sound, music;
    float expectSoundKind, expectMusicKind;  // with relative 0.5 and ceiling 0.8
};

class GlobalVolumes : public AudioVolumeControlTest, public testing::WithParamInterface<GlobalCase> {};

TEST_P(GlobalVolumes, EachKindFollowsOnlyItsOwnGlobalVolume) {
    const GlobalCase& c = GetParam();
    auto* sound = MakeControl(false, 0.8f);
    auto* music = MakeControl(true, 0.8f);
    Step();  // both start and register
    sound->SetRelativeVolume(0.5f);
    music->SetRelativeVolume(0.5f);
    AudioVolumeControl::SetSoundVolume(c.sound);
    AudioVolumeControl::SetMusicVolume(c.music);
    EXPECT_FLOAT_EQ(VolumeOf(sound), c.expectSoundKind);
    EXPECT_FLOAT_EQ(VolumeOf(music), c.expectMusicKind);
    // Back at 1, every control returns to relative volume x ceiling.
    AudioVolumeControl::SetSoundVolume(1);
    AudioVolumeControl::SetMusicVolume(1);
    EXPECT_FLOAT_EQ(VolumeOf(sound), 0.4f);
    EXPECT_FLOAT_EQ(VolumeOf(music), 0.4f);
}

INSTANTIATE_TEST_SUITE_P(Table, GlobalVolumes,
                         testing::Values(GlobalCase{"SoundOff", 0, 1, 0, 0.4f},
                                         GlobalCase{"MusicOff", 1, 0, 0.4f, 0},
                                         GlobalCase{"BothOn", 1, 1, 0.4f, 0.4f},
                                         GlobalCase{"Half", 0.5f, 0.25f, 0.2f, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioVolumeControlTest, GlobalVolumeSetBeforeStartReachesTheControlWhenItStarts) {
    AudioVolumeControl::SetSoundVolume(0);
    auto* c = MakeControl(false);
    engine::Ref<AudioVolumeControl> ref(c);
    // Raised by hand, so the 0 found after Step must have been written by the control when it
    // started.
    c->GetComponent<engine::AudioSource>()->volume = 1;
    EXPECT_TRUE(AudioVolumeControl::instances().empty());
    Step();
    ASSERT_EQ(AudioVolumeControl::instances().size(), 1u);
    EXPECT_FLOAT_EQ(VolumeOf(c), 0.0f);
    // Destruction must also take the control out of the list, or an entry for a dead object would
    // remain.
    engine::Destroy(c->gameObject());
    Step();
    EXPECT_TRUE(AudioVolumeControl::instances().empty());
}

TEST_F(AudioVolumeControlTest, FadeInOverThreeSecondsReachesOneThenStopsOneFrameLater) {
    auto* c = MakeControl(true);
    c->SetRelativeVolume(0);
    c->FadeIn(3);
    Step(1, 0.0f);    // Start; the first fade step adds nothing
    Step(7, 0.375f);  // 2.625 s
    EXPECT_NEAR(c->GetRelativeVolume(), 0.875f, 1e-5f);
    EXPECT_TRUE(c->fading);
    // The eighth frame of 0.375 s completes 3 s. The volume is at its target but fading stays
    // true; the next frame notices the arrival and clears it.
    Step(1, 0.375f);  // 3 s
    EXPECT_NEAR(c->GetRelativeVolume(), 1.0f, 1e-5f);
    EXPECT_NEAR(VolumeOf(c), 1.0f, 1e-5f);
    EXPECT_TRUE(c->fading);
    Step(1, 0.375f);
    EXPECT_FALSE(c->fading);
    EXPECT_FLOAT_EQ(c->GetRelativeVolume(), 1.0f);
}

TEST_F(AudioVolumeControlTest, LargeFrameClampsAtTheTarget) {
    auto* c = MakeControl(false);
    Step();
    c->FadeOut(0.5f, false);
    // A 2 s frame on a 0.5 s fade would take the volume to 1 - 4 = -3 without the clamp.
    Step(1, 2.0f);
    EXPECT_FLOAT_EQ(c->GetRelativeVolume(), 0.0f);
    EXPECT_FLOAT_EQ(VolumeOf(c), 0.0f);
}

TEST_F(AudioVolumeControlTest, FadeOutWithDestroyDestroysTheObjectTheFrameAfterSilence) {
    auto* c = MakeControl(false);
    // The reference turns false once the object is gone, whereas c would dangle after the last
    // Step.
    engine::Ref<engine::GameObject> object(c->gameObject());
    Step();
    c->FadeOut(1, true);
    Step(2, 0.5f);
    EXPECT_TRUE(object);
    EXPECT_FLOAT_EQ(c->GetRelativeVolume(), 0.0f);
    Step();
    EXPECT_FALSE(object);
}

struct ZeroCase {
    const char* name;
    float duration;
    bool in;
};

class ZeroDurationFade : public AudioVolumeControlTest, public testing::WithParamInterface<ZeroCase> {};

TEST_P(ZeroDurationFade, SetsTheVolumeAtOnceAndStaysFinite) {
    const ZeroCase& z = GetParam();
    auto* c = MakeControl(false, 0.5f);
    engine::Ref<engine::GameObject> object(c->gameObject());
    Step();
    // Starts at the opposite end, so reaching the target shows that the fade call itself wrote the
    // volume before a frame ran.
    c->SetRelativeVolume(z.in ? 0.0f : 1.0f);
    if (z.in)
        c->FadeIn(z.duration);
    else
        c->FadeOut(z.duration, true);
    const float target = z.in ? 1.0f : 0.0f;
    EXPECT_FLOAT_EQ(c->GetRelativeVolume(), target);
    EXPECT_FLOAT_EQ(VolumeOf(c), target * 0.5f);
    // A speed of 1 / duration would be infinite for 0 and NaN for NaN.
    EXPECT_TRUE(std::isfinite(c->fadeSpeed));
    Step();
    if (z.in) {
        EXPECT_FALSE(c->fading);
        EXPECT_FLOAT_EQ(c->GetRelativeVolume(), 1.0f);
    } else {
        EXPECT_FALSE(object);  // the fade toward 0 ended and destroyed it
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ZeroDurationFade,
                         testing::Values(ZeroCase{"InZero", 0, true}, ZeroCase{"OutZero", 0, false},
                                         ZeroCase{"InNegative", -1, true}, ZeroCase{"OutNan", NAN, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioVolumeControlTest, RelativeVolumeSetDuringAFadeGoesOnFromThere) {
    auto* c = MakeControl(false);
    c->SetRelativeVolume(0);
    c->FadeIn(1);
    Step(1, 0.0f);
    Step(1, 0.25f);
    EXPECT_NEAR(c->GetRelativeVolume(), 0.25f, 1e-6f);
    // The fade adds to the current value: 0.5 + 0.25 = 0.75. Had it worked from its start value
    // and the elapsed time, the result would be 0.5.
    c->SetRelativeVolume(0.5f);
    Step(1, 0.25f);
    EXPECT_NEAR(c->GetRelativeVolume(), 0.75f, 1e-6f);
}

TEST_F(AudioVolumeControlTest, ControlWithoutSourceWritesNothing) {
    auto* object = engine::GameObject::Create("bare");
    auto* c = object->AddComponent<AudioVolumeControl>();
    Step();
    AudioVolumeControl::SetSoundVolume(0.3f);
    // There is no source to write to, yet the zero-length fade still has to end and clear fading
    // on the next frame.
    c->FadeOut(0, false);
    Step();
    EXPECT_FALSE(c->fading);
}

}  // namespace
