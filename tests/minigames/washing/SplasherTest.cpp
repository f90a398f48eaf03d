/*
 * Plays the washing scene up to its rinse step and checks that the two jets burst the foam and
 * clean the bus. SetUp loads the scene, rubs on 41 patches and waits out the bus's move, so a
 * RinseTest begins with the jets ready to be held. The last test uses the plain scene fixture,
 * because it has to move a patch before the rinse starts. Touches go in as messages to a jet's
 * object; results are read from the foam manager's count, the jets' state and the bus's material.
 */
#include "minigames/washing/Splasher.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "minigames/washing/Bubbles.h"
#include "minigames/washing/SplashersManager.h"
#include "tests/minigames/washing/WashingSceneFixture.h"

namespace {

class RinseTest : public WashingSceneTest {
protected:
    void SetUp() override {
        Load();
        // No FinishStep(1) follows: rubbing on the 41st patch has to end the foam step by itself,
        // and the wait below covers the bus's move.
        Foam(41);
        Seconds(Minigame4Main::kMoveTime + 0.1f);
        rinse = dynamic_cast<SplashersManager*>(StepAt(2));
        ASSERT_NE(rinse, nullptr);
        ASSERT_EQ(rinse->splashers.size(), 2u);
        foam = dynamic_cast<BubbleManager*>(StepAt(1));
    }
    float Dirt() const { return bus->material->GetFloat(DirtyBus::kDirtProperty); }

    SplashersManager* rinse = nullptr;
    BubbleManager* foam = nullptr;
};

TEST_F(RinseTest, EveryPatchLiesInAJetZoneSortedNearestFirst) {
    EXPECT_EQ(rinse->ReportUnreachablePatches(), 0);
    for (auto& s : rinse->splashers) {
        Splasher* jet = s.Get();
        ASSERT_FALSE(jet->bubblesInZoe.empty());
        const engine::Vector3 own = jet->transform()->position();
        float last = 0;
        for (auto& b : jet->bubblesInZoe) {
            const engine::Vector3 p = b->transform()->position();
            // The patch takes the jet's own z, so depth does not count towards the order.
            const float d = engine::Vec3::Distance(own, engine::Vector3(p.x, p.y, own.z));
            EXPECT_GE(d, last);
            last = d;
        }
    }
}

TEST_F(RinseTest, AHeldJetBurstsOnePatchEveryTenthOfASecondAndTheDirtFollows) {
    Splasher* left = rinse->splashers[0].Get();
    EXPECT_TRUE(left->GetComponent<engine::Collider>()->enabled());
    left->gameObject()->SendMessage("OnTouch", Touch(0));
    // (time held, patches bursting)
    const std::pair<float, int> table[] = {{0.06f, 0}, {0.12f, 1}, {0.22f, 2}, {0.52f, 5}};
    float held = 0;
    for (const auto& [t, n] : table) {
        // Steps only the time since the last row: from 0.06 to 0.12 s is three frames of 0.02 s.
        Seconds(t - held);
        held = t;
        int bursting = 0;
        for (auto& b : foam->foam)
            if (b && b->isDisappearing())
                ++bursting;
        // A patch is either still playing its burst clip or already counted, so the sum gives the
        // bursts begun so far.
        EXPECT_EQ(bursting + foam->bubblesCount, n) << "after " << t << " s";
    }
    Seconds(0.3f);  // the burst clip ends
    EXPECT_GT(foam->bubblesCount, 0);
    EXPECT_FLOAT_EQ(Dirt(), 1.0f - static_cast<float>(foam->bubblesCount) / 40.0f);
    left->gameObject()->SendMessage("OnTouchReleaseAnywhere", Touch(2));
    EXPECT_EQ(left->fingerid, 0) << "another finger's release";
    left->gameObject()->SendMessage("OnTouchReleaseAnywhere", Touch(0));
    EXPECT_EQ(left->fingerid, -1);
    EXPECT_FALSE(left->IsInvoking("ActivateSquirt"));
}

TEST_F(RinseTest, WhenEveryPatchIsGoneTheJetsStopAndTheStepEndsTwoSecondsLater) {
    for (auto& s : rinse->splashers) s->gameObject()->SendMessage("OnTouch", Touch(0));
    Seconds(2.6f);  // about 21 patches a jet, one every 0.1 s, then the burst clip
    EXPECT_EQ(foam->bubblesCount, 41);
    EXPECT_NEAR(Dirt(), -0.025f, 1e-6f) << "the 41st patch divides by 40 too";
    for (auto& s : rinse->splashers) {
        EXPECT_EQ(s->fingerid, -1);
        EXPECT_FALSE(s->GetComponent<engine::Collider>()->enabled());
    }
    EXPECT_TRUE(rinse->IsInvoking("MoveToNextStep"));
    EXPECT_EQ(game->currentstep, 2);
    Seconds(2.1f);
    EXPECT_EQ(game->currentstep, 3);
}

TEST_F(WashingSceneTest, APatchNoJetCanReachIsNamedWhenTheRinseStarts) {
    Load();
    Foam(41);
    auto* foam = dynamic_cast<BubbleManager*>(StepAt(1));
    foam->foam[5]->transform()->SetLocalPosition(engine::Vector3(0, 40, 0));
    // Drops earlier log entries, so the single error counted below belongs to the start of the
    // rinse. The moved patch has index 5 and is reported as number 6.
    engine::Debug::ClearCapture();
    Seconds(Minigame4Main::kMoveTime + 0.1f);
    EXPECT_TRUE(engine::Debug::Contains("foam patch 6"));
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
}

}  // namespace
