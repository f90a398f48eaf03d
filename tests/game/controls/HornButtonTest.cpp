/*
 * Checks a horn button by sending it touch messages in a scene with one horn and a 2 s clip, then
 * reading the sound, the event count and the height of the cap. Time passes only through Step, so
 * a test decides exactly how long lies between a press and a release.
 */
#include "game/controls/HornButton.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/controls/ControlClasses.h"
#include "tests/game/controls/ControlsTestSupport.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;
using controls_test::TouchValue;

namespace {

class HornButtonTest : public WorldTest {
protected:
    HornButtonTest() {
        RegisterControlClasses();
        GameObject* go = GameObject::Create("Horn");
        sound = go->AddComponent<AudioSource>();
        sound->SetClip(AudioClip::Create("horn", 44100 * 2, 1, 44100));  // 2 s
        GameObject* cap = GameObject::Create("Cap", go->transform());
        cap->transform()->SetLocalPosition(Vector3(0, 0.5f, 0));
        horn = go->AddComponent<HornButton>();
        horn->audioSource = sound;
        horn->buttonTransform = cap->transform();
        horn->onHorn.Add(this, "count", [this] { horns++; });
        Step();
    }
    void Press() { horn->SendMessage("OnTouch", TouchValue(1, Vector2(0, 0))); }
    void Release() { horn->SendMessage("OnTouchReleaseAnywhere", TouchValue(1, Vector2(0, 0))); }
    float CapY() const { return horn->buttonTransform->localPosition().y; }

    AudioSource* sound = nullptr;
    HornButton* horn = nullptr;
    int horns = 0;
};

// A frame lasts 0.02 s, so 20 frames after the release the sound is still on, and after 26 frames
// (0.52 s) the half second is over.
TEST_F(HornButtonTest, PressSoundsAndPushesTheButtonDownAndReleaseStopsHalfASecondLater) {
    Press();
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(horns, 1);
    EXPECT_FLOAT_EQ(CapY(), 0.4f);
    Step(10);
    Release();
    EXPECT_FLOAT_EQ(CapY(), 0.5f);
    Step(20);  // 0.4 s
    EXPECT_TRUE(sound->isPlaying());
    Step(6);
    EXPECT_FALSE(sound->isPlaying());
}

// The last 40 frames (0.8 s) outlast the first release's half second but end before the 2 s clip
// does, so silence here could only come from the old stop.
TEST_F(HornButtonTest, NewPressWithinHalfASecondKeepsTheSound) {
    Press();
    Release();
    Step(10);
    Press();
    EXPECT_EQ(horns, 2);
    Step(40);
    EXPECT_TRUE(sound->isPlaying()) << "the pending stop was cancelled";
    EXPECT_FLOAT_EQ(CapY(), 0.4f);
}

TEST_F(HornButtonTest, SoundEndedBeforeTheReleaseLeavesTheButtonDown) {
    Press();
    Step(110);  // past the 2 s clip
    ASSERT_FALSE(sound->isPlaying());
    Release();
    EXPECT_FLOAT_EQ(CapY(), 0.4f);
    // Pressing a cap that is already down does not push it lower, so one release brings it back to
    // 0.5.
    Press();
    Release();
    EXPECT_FLOAT_EQ(CapY(), 0.5f);
}

}  // namespace
