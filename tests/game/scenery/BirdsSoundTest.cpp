/*
 * Checks a component that plays the audio sources below it one at a time, with a random volume and
 * a random pause between songs. The tests build short songs as children first, because the
 * component gathers its sources as soon as it is added, then step frames and watch which sources
 * play.
 */
#include "game/scenery/BirdsSound.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/GameClasses.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/audio/AudioVolumeControl.h"

using namespace engine;

namespace {

class BirdsSoundTest : public WorldTest {
protected:
    BirdsSoundTest() { RegisterGameClasses(); }
    GameObject* Song(const char* name, Transform* parent) {
        GameObject* o = GameObject::Create(name, parent);
        auto* s = o->AddComponent<AudioSource>();
        s->SetClip(AudioClip::Create(name, 44100 / 2, 1, 44100));  // 0.5 s
        o->AddComponent<AudioVolumeControl>();
        return o;
    }
    // Counts the sources playing now, so a result above 1 means that songs overlap.
    static int Playing(const BirdsSound* b) {
        int n = 0;
        for (auto& s : b->sounds) n += s->isPlaying() ? 1 : 0;
        return n;
    }
};

TEST_F(BirdsSoundTest, SingsOneSongAtATimeAtARandomVolumeWithPausesForItsWholeLife) {
    Random::InitState(7);
    GameObject* root = GameObject::Create("Birds");
    Song("Song1", root->transform());
    Song("Song2", root->transform());
    auto* birds = root->AddComponent<BirdsSound>();
    ASSERT_EQ(birds->sounds.size(), 2u);
    EXPECT_EQ(Playing(birds), 1) << "the first song starts with the component";
    for (auto& s : birds->sounds) {
        if (!s->isPlaying())
            continue;
        const float v = s->gameObject()->GetComponent<AudioVolumeControl>()->GetRelativeVolume();
        EXPECT_GE(v, 0.5f);
        EXPECT_LE(v, 1.0f);
    }
    // Each cycle is one song (0.5 s) and a pause of 3.5 to 6 s: over 60 s, 9 to 15 songs.
    int songs = 1;
    bool wasPlaying = true;
    for (int i = 0; i < 3000; ++i) {
        Step();
        const bool playing = Playing(birds) > 0;
        EXPECT_LE(Playing(birds), 1);
        // Only the change from silence to sound counts, so a song that lasts many frames adds one.
        if (playing && !wasPlaying)
            ++songs;
        wasPlaying = playing;
    }
    EXPECT_GE(songs, 9);
    EXPECT_LE(songs, 15);
}

TEST_F(BirdsSoundTest, SingingLeavesTheEnginesSeededDrawsAlone) {
    Random::InitState(3);
    const float expected = Random::value();
    // Seeding again rewinds the generator, so the final draw equals the expected one only if the
    // component took nothing from the shared sequence in between.
    Random::InitState(3);
    GameObject* root = GameObject::Create("Birds");
    Song("Song1", root->transform());
    Song("Song2", root->transform());
    root->AddComponent<BirdsSound>();
    Step(400);  // several songs
    EXPECT_EQ(Random::value(), expected);
}

TEST_F(BirdsSoundTest, WithoutSourcesItWarnsAndStaysSilent) {
    GameObject* root = GameObject::Create("Birds");
    auto* birds = root->AddComponent<BirdsSound>();
    Step(100);
    EXPECT_TRUE(birds->sounds.empty());
    // With nothing to play there must be no pending call either, or the component would go on
    // waking up for nothing.
    EXPECT_FALSE(birds->IsInvoking("PlaySound"));
}

}  // namespace
