/*
 * Checks how the pool hands out audio sources per clip. GetSource searches the list that clip2list
 * keeps for the clip, returns the first source there that is not playing, and otherwise makes a
 * new child object until six exist. It does not start playback, so a test has to call Play itself
 * to make a source count as busy. Stop and StopAllSounds act on the sources handed out this way.
 */
#include "toolkit/audio/AudioPool.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/audio/AudioRandomPitch.h"
#include "toolkit/audio/AudioVolumeControl.h"
#include "toolkit/audio/ToolkitAudioClasses.h"

namespace {

class AudioPoolTest : public WorldTest {
protected:
    AudioPoolTest() {
        engine::RegisterAudioClasses();
        RegisterToolkitAudioClasses();
        pool = engine::GameObject::Create("pool")->AddComponent<AudioPool>();
        honk = engine::AudioClip::Tone("honk", 440, 1.0f);
        ding = engine::AudioClip::Tone("ding", 880, 1.0f);
    }
    AudioPool* pool;
    engine::AudioClipPtr honk, ding;
};

TEST_F(AudioPoolTest, SixSourcesPerClipThenNoneWhileAllPlay) {
    std::vector<engine::AudioSource*> got;
    // The seventh pass finds six playing sources and gets null, which is why Play is guarded.
    for (int i = 0; i < 7; ++i) {
        engine::AudioSource* s = pool->GetSource(honk);
        got.push_back(s);
        if (s)
            s->Play();
    }
    for (int i = 0; i < 6; ++i) ASSERT_NE(got[i], nullptr) << i;
    EXPECT_EQ(got[6], nullptr);
    EXPECT_EQ(pool->clip2list[honk].size(), 6u);
    // Counted before ding is requested, since its source would be a seventh child.
    EXPECT_EQ(pool->transform()->childCount(), 6);
    // Another clip has its own six.
    EXPECT_NE(pool->GetSource(ding), nullptr);
}

TEST_F(AudioPoolTest, ReturnsTheFirstSourceThatIsNotPlaying) {
    engine::AudioSource* a = pool->GetSource(honk);
    a->Play();
    engine::AudioSource* b = pool->GetSource(honk);
    EXPECT_NE(a, b);
    b->Play();
    // b keeps playing, so the next request has to reuse a, and the list stays at two.
    a->Stop();
    EXPECT_EQ(pool->GetSource(honk), a);
    EXPECT_EQ(pool->clip2list[honk].size(), 2u);
}

TEST_F(AudioPoolTest, NewSourceIsSetUpForTheClip) {
    pool->minPitch = 0.5f;
    pool->maxPitch = 0.6f;
    engine::AudioSource* s = pool->GetSource(honk, 25.0f, engine::AudioRolloffMode::Logarithmic);
    EXPECT_EQ(s->clip(), honk);
    EXPECT_FALSE(s->playOnAwake);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->maxDistance, 25.0f);
    EXPECT_EQ(s->rolloffMode, engine::AudioRolloffMode::Logarithmic);
    EXPECT_EQ(s->transform()->parent(), pool->transform());
    auto* control = s->GetComponent<AudioVolumeControl>();
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->isMusic);
    EXPECT_FLOAT_EQ(control->maxVolume, 1.0f);
    auto* pitch = s->GetComponent<AudioRandomPitch>();
    ASSERT_NE(pitch, nullptr);
    EXPECT_FLOAT_EQ(pitch->minPitch, 0.5f);
    EXPECT_FLOAT_EQ(pitch->maxPitch, 0.6f);
    // With just the clip given, the distance is 1 and the rolloff linear.
    engine::AudioSource* plain = pool->GetSource(ding);
    EXPECT_FLOAT_EQ(plain->maxDistance, 1.0f);
    EXPECT_EQ(plain->rolloffMode, engine::AudioRolloffMode::Linear);
}

TEST_F(AudioPoolTest, StopEndsOneSourceAndReportsWhetherAnyPlayed) {
    EXPECT_FALSE(pool->Stop(honk));  // never served
    engine::AudioSource* a = pool->GetSource(honk);
    EXPECT_FALSE(pool->Stop(honk));  // served, nothing plays
    a->Play();
    engine::AudioSource* b = pool->GetSource(honk);
    b->Play();
    // One call ends one source, the first in the list that plays: a stops, b goes on, and a second
    // call is needed to silence the clip.
    EXPECT_TRUE(pool->Stop(honk));
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_TRUE(pool->Stop(honk));
    EXPECT_FALSE(pool->Stop(honk));
}

TEST_F(AudioPoolTest, StopAllSoundsStopsEveryClip) {
    pool->GetSource(honk)->Play();
    // The first honk source is busy by now, so this makes a second one.
    pool->GetSource(honk)->Play();
    pool->GetSource(ding)->Play();
    pool->StopAllSounds();
    for (auto& [clip, list] : pool->clip2list)
        for (auto& s : list) EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioPoolTest, SourceDestroyedBySomeoneElseIsReplaced) {
    engine::AudioSource* a = pool->GetSource(honk);
    engine::Destroy(a->gameObject());
    Step();
    engine::AudioSource* b = pool->GetSource(honk);
    ASSERT_NE(b, nullptr);
    // A size of 1 shows that the entry of the destroyed source was dropped, not kept beside the
    // new one.
    EXPECT_EQ(pool->clip2list[honk].size(), 1u);
}

}  // namespace
