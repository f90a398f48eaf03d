/*
 * Checks the bus radio against the scene music. A tap on silences the scene music, plays a scan
 * noise and, when that ends, the next station; a tap off stops it all and asks for the driving
 * music again. The music manager's clip name supplier is replaced by one that records each scene
 * name it is asked for, so the tests read the music changes from that list. Stations are watched
 * through their audio sources.
 */
#include "game/controls/BusRadio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "game/controls/ControlClasses.h"
#include "tests/game/controls/ControlsTestSupport.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/audio/AudioVolumeControl.h"
#include "toolkit/audio/MusicManager.h"

using namespace engine;
using controls_test::TouchValue;

namespace {

class BusRadioTest : public WorldTest {
protected:
    BusRadioTest() {
        // A fixed seed makes each run draw the same random numbers.
        Random::InitState(7);
        RegisterControlClasses();
        MusicManager::SetClipNameSupplier([this](const std::string& scene) {
            asked.push_back(scene);
            return std::string();
        });
        GameObject* go = GameObject::Create("Radio");
        radio = go->AddComponent<BusRadio>();
        radio->musicNotes = GameObject::Create("Notes", go->transform())->AddComponent<ParticleSystem>();
        radio->scanSound = MakeSource("scan", 0.5f);
        radio->switchSound = MakeSource("switch", 0.1f);
        // Thirty seconds outlasts the steps of any test here, so a station that has stopped was
        // switched off and did not just run out.
        for (int i = 0; i < 2; ++i)
            radio->sources.push_back(MakeSource("station" + std::to_string(i), 30.0f));
    }
    // The supplier holds this fixture: it must not outlive it.
    ~BusRadioTest() override { MusicManager::ResetClassState(); }
    AudioSource* MakeSource(const std::string& name, float seconds) {
        auto* s = GameObject::Create(name, radio->transform())->AddComponent<AudioSource>();
        s->playOnAwake = false;
        // The length is given in samples: 0.5 s at 8000 a second is 4000, 0.1 s is 800.
        s->SetClip(AudioClip::Create(name, static_cast<int>(seconds * 8000), 1, 8000));
        return s;
    }
    void Tap() { radio->SendMessage("OnTouch", TouchValue(0, Vector2(0, 0))); }
    // Gives the index of the first station that sounds, or -1 when all are silent. It does not
    // tell whether a second one plays as well.
    int Playing() const {
        for (size_t i = 0; i < radio->sources.size(); ++i)
            if (radio->sources[i]->isPlaying())
                return static_cast<int>(i);
        return -1;
    }

    BusRadio* radio = nullptr;
    std::vector<std::string> asked;
};

TEST_F(BusRadioTest, StartPlaysTheDrivingMusicAndTheRadioSwapsItForStations) {
    Step();
    EXPECT_EQ(asked, (std::vector<std::string>{"newdriving"}));
    EXPECT_FALSE(radio->musicNotes->isPlaying());

    Tap();
    EXPECT_TRUE(radio->on);
    EXPECT_EQ(asked.back(), "") << "the scene music fades out into silence";
    EXPECT_TRUE(radio->scanSound->isPlaying());
    EXPECT_TRUE(radio->musicNotes->isPlaying());
    EXPECT_TRUE(radio->switchSound->isPlaying());
    // The station has to wait for the scan noise to end, so none sounds in the frame of the tap.
    EXPECT_EQ(Playing(), -1);
    Step(30);  // the scan noise's 0.5 s
    EXPECT_EQ(Playing(), 0);

    Tap();
    EXPECT_FALSE(radio->on);
    EXPECT_EQ(asked.back(), "newdriving");
    EXPECT_EQ(Playing(), -1);
    EXPECT_FALSE(radio->scanSound->isPlaying());
    EXPECT_FALSE(radio->musicNotes->isPlaying());
    // One request at the start, one for switching on and one for switching off; a fourth would
    // mean the music was restarted needlessly.
    EXPECT_EQ(asked.size(), 3u);
}

TEST_F(BusRadioTest, StationsComeInTurnAndWrapToTheFirst) {
    Step();
    std::vector<int> played;
    // Each pass is a full on and off. With two stations the third pass has to wrap from index 1 to
    // 0.
    for (int i = 0; i < 3; ++i) {
        Tap();
        Step(30);
        played.push_back(Playing());
        Tap();
    }
    EXPECT_EQ(played, (std::vector<int>{0, 1, 0}));
}

TEST_F(BusRadioTest, SwitchingOffDuringTheScanCancelsTheStation) {
    Step();
    Tap();
    Step(5);
    Tap();
    // Well beyond the 0.5 s at which the station would have come in, had the second tap not
    // cancelled it.
    Step(60);
    EXPECT_EQ(Playing(), -1);
    // The index moves on only when a station really starts, so a cancelled scan does not use up a
    // turn.
    EXPECT_EQ(radio->sourcesIndex, -1);
}

TEST_F(BusRadioTest, WithTheSoundVolumeAtZeroTheMusicIsLeftAloneButTheRadioStillPlays) {
    AudioVolumeControl::SetSoundVolume(0);
    Step();
    // Drops whatever the start asked for, so that the list shows the effect of the taps alone.
    asked.clear();
    Tap();
    EXPECT_TRUE(radio->musicNotes->isPlaying());
    EXPECT_TRUE(radio->scanSound->isPlaying());
    Step(30);
    EXPECT_EQ(Playing(), 0);
    Tap();
    EXPECT_TRUE(asked.empty());
    // The volume belongs to the class, not to this fixture's objects, so it is put back for
    // whatever runs next.
    AudioVolumeControl::SetSoundVolume(1);
}

}  // namespace
