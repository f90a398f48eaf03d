/*
 * Checks when the component gives its AudioSource a new random pitch and from which range. It
 * draws once at start and again when a frame finds that playback has begun or ended since the
 * frame before, which wasPlaying remembers. A Play or Stop therefore shows in the pitch after the
 * next Step. Seeding engine::Random makes the draws repeatable.
 */
#include "toolkit/audio/AudioRandomPitch.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/audio/ToolkitAudioClasses.h"

namespace {

class AudioRandomPitchTest : public WorldTest {
protected:
    AudioRandomPitchTest() {
        engine::RegisterAudioClasses();
        RegisterToolkitAudioClasses();
        auto* o = engine::GameObject::Create("voice");
        source = o->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->SetClip(engine::AudioClip::Tone("beep", 440, 0.5f));
        pitch = o->AddComponent<AudioRandomPitch>();
    }
    engine::AudioSource* source;
    AudioRandomPitch* pitch;
};

struct RangeCase {
    const char* name;
    float min, max;
    uint32_t seed;
};

class PitchRange : public AudioRandomPitchTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(PitchRange, EveryDrawLiesInTheRangeAndTheSeedRepeatsIt) {
    const RangeCase& c = GetParam();
    pitch->minPitch = c.min;
    pitch->maxPitch = c.max;
    auto run = [&] {
        engine::Random::InitState(c.seed);
        std::vector<float> draws;
        for (int i = 0; i < 40; ++i) {
            // Even passes play and odd ones stop, so the playing state flips before each frame and
            // a new draw is due. The last pass, 39, stops, so the second run starts from a silent
            // source like the first.
            i % 2 ? source->Stop() : source->Play();
            Step();
            draws.push_back(source->pitch);
        }
        return draws;
    };
    std::vector<float> first = run();
    for (float p : first) {
        // The bounds are put in order here, so a row may give them reversed. In the Narrow row
        // both are 1.0 and pin the pitch to it.
        EXPECT_GE(p, std::min(c.min, c.max));
        EXPECT_LE(p, std::max(c.min, c.max));
    }
    EXPECT_EQ(first, run());
}

INSTANTIATE_TEST_SUITE_P(Table, PitchRange,
                         testing::Values(RangeCase{"Default", 0.9f, 1.1f, 7},
                                         RangeCase{"Narrow", 1.0f, 1.0f, 3},
                                         RangeCase{"Wide", 0.5f, 2.0f, 99}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioRandomPitchTest, NewPitchWhenPlaybackStartsAndWhenItStopsOnly) {
    // With a fixed seed the inequality checks below do not depend on chance.
    engine::Random::InitState(42);
    Step();  // Start draws the first pitch
    const float atStart = source->pitch;
    EXPECT_FALSE(pitch->wasPlaying);
    Step(3);
    EXPECT_EQ(source->pitch, atStart);  // nothing changed, no new draw
    source->Play();
    Step();
    const float onPlay = source->pitch;
    EXPECT_NE(onPlay, atStart);
    EXPECT_TRUE(pitch->wasPlaying);
    Step(3, 0.05f);
    EXPECT_EQ(source->pitch, onPlay);
    // With the three frames above this makes 0.65 s, past the clip's 0.5 s, so no Stop call is
    // needed.
    Step(10, 0.05f);  // the half-second clip ends by itself
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NE(source->pitch, onPlay);
    EXPECT_FALSE(pitch->wasPlaying);
}

}  // namespace
