/*
 * Plays the tyre scene from the bandage in the hand to the loading of the road. The bandage is
 * taken and laid on the hole, which brings the pump; four presses fill the tyre, and then the game
 * schedules its end. Touches and triggers are delivered by calling the handlers or sending their
 * messages, so the tests control the order of events and only wait for animations and timers.
 */
#include "minigames/tyre/Minigame2Game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/Build.h"
#include "content/minigames/TyreScene.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/scenery/TovikHand.h"
#include "minigames/tyre/Bandage.h"
#include "minigames/tyre/FlatTire.h"
#include "minigames/tyre/Pump.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/drag/Drag.h"
#include "toolkit/input/InputDetectorTouch.h"
#include "toolkit/loader/LoaderSplash.h"

namespace {

class TyreSceneTest : public WorldTest {
protected:
    void SetUp() override {
        engine::Application::SetPlatform(engine::Application::Platform::Desktop);
        content::RegisterBuild();
        engine::SceneManager::LoadScene(content::TyreScene::kName);
        Step(2);
        game = engine::FindObjectOfType<Minigame2Game>();
        ASSERT_NE(game, nullptr);
        bandage = game->bandage.Get();
        ASSERT_NE(bandage, nullptr);
    }
    // Rounds to the nearest frame, so the waits in the tests leave a margin around the moment they
    // check.
    void Seconds(float s) { Step(static_cast<int>(std::lround(s / kFrameDt))); }
    engine::Collider* Hole() const { return engine::GameObject::Find("hole")->GetComponent<engine::Collider>(); }
    // Takes the bandage before it touches the hole, as in play, and returns with the pump step due
    // or begun. The pump still needs time to drive up before it can be pressed.
    void CoverHole() {
        bandage->OnDragStart(engine::Value());
        bandage->OnTriggerEnter(Hole());
        Seconds(1.1f);  // snap, paste
    }
    // Counts matching log entries, since Contains cannot tell one occurrence from two.
    int Count(const char* text) const {
        int n = 0;
        for (const auto& e : engine::Debug::Captured())
            if (e.message.find(text) != std::string::npos)
                ++n;
        return n;
    }

    Minigame2Game* game = nullptr;
    Bandage* bandage = nullptr;
};

TEST_F(TyreSceneTest, TheHandHoldsTheBandageAndGivesItUpOnlyOnce) {
    engine::Transform* anchor = game->hand->transform()->Find("Sprite/anchor");
    EXPECT_EQ(bandage->transform()->parent(), anchor);
    EXPECT_EQ(bandage->GetComponent<Drag>()->overrideCamera.Get(), game->GetComponentInChildren<engine::Camera>(true));
    bandage->OnDragStart(engine::Value());
    EXPECT_EQ(bandage->transform()->parent(), bandage->parent.Get());
    // A second drag start must not take the bandage again: one log entry is expected for the two
    // calls, and the hand holds nothing.
    bandage->OnDragStart(engine::Value());
    EXPECT_EQ(Count("Bandage taken"), 1);
    EXPECT_EQ(game->hand->holdingItem.Get(), nullptr);
}

TEST_F(TyreSceneTest, TheBandageSnapsOntoTheHoleAndThePumpComes) {
    bandage->OnDragStart(engine::Value());
    // Puts the bandage about 0.22 away from its anchor, so that the snap has a distance to cover.
    bandage->transform()->SetPosition(bandage->anchor + engine::Vector3(0.2f, 0.1f, 0));
    bandage->OnTriggerEnter(engine::GameObject::Find("Pump")->GetComponent<engine::Collider>());
    EXPECT_FALSE(bandage->covering) << "not the hole";
    bandage->OnTriggerEnter(Hole());
    // The hole's collider and the drag go off in the same call, so neither a second entry nor the
    // finger can disturb the snap.
    EXPECT_FALSE(Hole()->enabled());
    EXPECT_FALSE(bandage->GetComponent<Drag>()->enabled());
    // Times from the touch: at 0.55 s the bandage is on its anchor, at 1.15 s the pump step has
    // started, and at 2.75 s the pump has arrived and can be pressed.
    Seconds(0.55f);
    EXPECT_LT(engine::Vec3::Distance(bandage->transform()->position(), bandage->anchor), 1e-3f);
    Seconds(0.6f);
    EXPECT_TRUE(engine::Debug::Contains("Pump step starts"));
    ASSERT_NE(game->pump.Get(), nullptr);
    EXPECT_FALSE(game->pump->GetComponent<engine::Collider>()->enabled()) << "still driving up";
    Seconds(1.6f);
    EXPECT_TRUE(game->pump->GetComponent<engine::Collider>()->enabled());
}

TEST_F(TyreSceneTest, FourPressesFillTheTyreThenThePumpLeavesAndTheRoadFollows) {
    CoverHole();
    Seconds(1.6f);
    Pump* pump = game->pump.Get();
    ASSERT_NE(pump, nullptr);
    for (int press = 1; press <= 4; ++press) {
        ASSERT_TRUE(pump->GetComponent<engine::Collider>()->enabled()) << press;
        pump->gameObject()->SendMessage("OnTouch", engine::Value());
        EXPECT_TRUE(pump->pushed);
        // The first touch has already switched the collider off, but a message sent directly still
        // arrives, so the pump itself has to refuse it.
        pump->gameObject()->SendMessage("OnTouch", engine::Value());  // ignored while playing
        EXPECT_FALSE(pump->GetComponent<engine::Collider>()->enabled());
        // Long enough for a press to finish and the collider to come back on, which the next round
        // asserts first.
        Seconds(3.0f);
    }
    EXPECT_TRUE(engine::Debug::Contains("Tyre repaired"));
    EXPECT_FALSE(pump->GetComponent<engine::Collider>()->enabled()) << "stays off when full";
    EXPECT_EQ(pump->tire.Get(), nullptr);
    // The end is still pending after the 3 second wait that follows the last press; the next 4.1
    // seconds run past it and into the loader.
    EXPECT_TRUE(game->IsInvoking("EndStep"));
    Seconds(4.1f);
    EXPECT_TRUE(LoaderSplash::IsLoading());
}

}  // namespace
