/*
 * These tests place pooled animals at a zebra crossing, drive a bus up to it and follow the
 * animals until the bus is released. The constructor supplies the animal pool, Build lays out the
 * crossing with a chosen number of spots, and attaching the patch makes the crossing fill some of
 * them. From there the tests raise patch events or drive the bus in, then read animal states, the
 * crossing's collider and the release counter.
 */
#include "game/situations/ZebraCrossing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "game/passengers/DrivingGameAnimal.h"
#include "game/passengers/DrivingGameAnimalPool.h"
#include "tests/game/situations/CrossingTestSupport.h"

namespace {

using crossing_test::CountLog;
using engine::GameObject;
using engine::Vector3;
using AnimalState = DrivingGameAnimal::State;
using Type = StopSituation::SituationType;

class ZebraCrossingTest : public crossing_test::CrossingTest {
protected:
    // The pool is created here, before any Build, so it exists when the crossing attaches and asks
    // for animals. Its prefab entry must match the registered template name. A fixture is
    // constructed for every test, so this runs each time.
    ZebraCrossingTest() {
        engine::Templates::Register("ZebraTestAnimal", [] {
            GameObject* g = GameObject::Create("ZebraTestAnimal");
            g->AddComponent<DrivingGameAnimal>();
            return g;
        });
        auto* pool = GameObject::Create("Pool")->AddComponent<DrivingGameAnimalPool>();
        pool->prefabs.push_back({"ZebraTestAnimal"});
    }

    // Passing false for withPatch leaves the crossing's patch unset while everything else is built
    // as usual.
    void Build(int spots, bool withPatch = true) {
        GameObject* o = GameObject::Create("ZebraCrossing", patchObject->transform());
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize({12, 1, 3});
        crossing = o->AddComponent<ZebraCrossing>();
        if (withPatch)
            crossing->patch = patch;
        GameObject* g = GameObject::Create("Ground", o->transform());
        g->transform()->SetLocalPosition({0, 0.05f, 0});
        crossing->ground = g->transform();
        for (int i = 0; i < spots; ++i) {
            // Spots alternate sides and each target mirrors its spot: spot 0 stands at x 5 and
            // walks to -5, spot 1 at x -5 walks to 5. Each pair sits 0.5 further along z, so the
            // paths do not coincide.
            const float side = i % 2 == 0 ? 1.0f : -1.0f;
            GameObject* s = GameObject::Create("Spot", o->transform());
            s->transform()->SetLocalPosition({side * 5.0f, 0, i * 0.5f});
            GameObject* t = GameObject::Create("Target", o->transform());
            t->transform()->SetLocalPosition({-side * 5.0f, 0, i * 0.5f});
            auto* spot = s->AddComponent<ZebraAnimalSpot>();
            spot->targetSpot = t->transform();
            // The spot is linked to the crossing here, but Build does not fill animalSpots itself.
            spot->zebraCrossing = crossing;
        }
        south = MakeSituation("South", {0, 0, -8}, {0, 0, 1}, Type::ZebraCrossing);
        north = MakeSituation("North", {0, 0, 8}, {0, 0, -1}, Type::ZebraCrossing);
        crossing->stopSituations = {south, north};
        Attach();
    }
    // Returns a snapshot in spot order that leaves out empty spots. It does not follow later
    // changes, so a test can keep it to examine animals that have since left their spots.
    std::vector<DrivingGameAnimal*> Placed() const {
        std::vector<DrivingGameAnimal*> out;
        for (auto& s : crossing->animalSpots)
            if (DrivingGameAnimal* a = s->GetAnimal())
                out.push_back(a);
        return out;
    }

    ZebraCrossing* crossing = nullptr;
    StopSituation* south = nullptr;
    StopSituation* north = nullptr;
};

TEST_F(ZebraCrossingTest, OneSpotGetsExactlyOneAnimal) {
    Build(1);
    ASSERT_EQ(Placed().size(), 1u);
    EXPECT_EQ(Placed()[0]->GetState(), AnimalState::WaitingForZebra);
    EXPECT_EQ(crossing->waitingForNumAnimals, 1);
    EXPECT_FALSE(crossing->GetCollider()->enabled());
    // Build made the box 1 high, so this height shows that the crossing flattened it.
    EXPECT_NEAR(crossing->GetCollider()->size().y, 0.002f, 1e-6f);
}

TEST_F(ZebraCrossingTest, FourSpotsGetOneToFourAnimalsOnDistinctSpots) {
    Build(4);
    std::set<size_t> counts;
    // Every off and on cycle draws a new placement. If the four counts were equally likely, 40
    // rounds would miss one of them about 4 times in 100,000, so the exact match below is
    // practically stable.
    for (int round = 0; round < 40; ++round) {
        patch->onActiveChange.Raise(patch, false);
        patch->onActiveChange.Raise(patch, true);
        const std::vector<DrivingGameAnimal*> placed = Placed();
        counts.insert(placed.size());
        // A set drops repeated pointers, so equal sizes mean that no animal stands on two spots.
        EXPECT_EQ(std::set<DrivingGameAnimal*>(placed.begin(), placed.end()).size(), placed.size());
        EXPECT_EQ(crossing->waitingForNumAnimals, static_cast<int>(placed.size()));
    }
    EXPECT_EQ(counts, (std::set<size_t>{1, 2, 3, 4}));
}

TEST_F(ZebraCrossingTest, TheBusIsReleasedExactlyTwoSecondsAfterTheLastWave) {
    Build(3);
    const size_t n = Placed().size();
    ASSERT_GE(n, 1u);
    int crossed = 0;
    crossing->onAnimalsCrossedZebra.Add(crossing, "t", std::function<void(ZebraCrossing*)>([&](ZebraCrossing*) { ++crossed; }));
    DriveIn(south);
    EXPECT_FALSE(north->on);
    // All walk once the bus stands; the crossing waits for every one of them.
    const float lastWave = StepUntil(
        [&] {
            for (auto& s : crossing->animalSpots)
                if (DrivingGameAnimal* a = s->GetAnimal(); a && a->GetState() != AnimalState::WavingToBus)
                    return false;
            return true;
        },
        20.0f);
    ASSERT_GT(lastWave, south->delayAfterStop);
    EXPECT_TRUE(crossing->GetCollider()->enabled());
    // The event fires once for the whole group, not once per animal, and the bus is still held at
    // that moment.
    EXPECT_EQ(crossed, 1);
    EXPECT_EQ(releases, 0);
    const float released = StepUntil([&] { return releases > 0; }, 5.0f);
    // The release delay is measured from the last wave, because this second StepUntil starts
    // counting there. The collider stays on through the wait and goes off with the release.
    EXPECT_NEAR(released, ZebraCrossing::kReleaseDelay, 0.03f);
    EXPECT_FALSE(crossing->GetCollider()->enabled());
}

TEST_F(ZebraCrossingTest, AnimalsLeftBehindGoBackToThePoolAndNeverCrossLater) {
    Build(2);
    // The animals are remembered before the exit, since afterwards the spots no longer lead to
    // them.
    const std::vector<DrivingGameAnimal*> placed = Placed();
    ASSERT_FALSE(placed.empty());
    patch->onBusExit.Raise(patch);  // the bus drove through without stopping
    EXPECT_TRUE(Placed().empty());
    for (DrivingGameAnimal* a : placed) {
        EXPECT_EQ(a->GetState(), AnimalState::None);
        EXPECT_EQ(a->GetClaimedZebraSpot(), nullptr);
    }
    EXPECT_EQ(crossing->onBusStoppedAtZebra.Count(), 0);
    EXPECT_EQ(crossing->onBusDriveIntoZebra.Count(), 0);
    // Raised by hand after the listeners are gone: an animal still subscribed would start to walk
    // and leave the None state.
    crossing->onBusStoppedAtZebra.Raise(crossing);
    for (DrivingGameAnimal* a : placed) EXPECT_EQ(a->GetState(), AnimalState::None);
}

TEST_F(ZebraCrossingTest, WithoutSpotsTheBusGoesOnTwoSecondsAfterStopping) {
    Build(0);
    EXPECT_EQ(CountLog(engine::LogType::Warning, "no animal spots"), 1);
    DriveIn(south);
    const float released = StepUntil([&] { return releases > 0; }, 6.0f);
    // With nobody to wait for, the stop delay and the release delay simply add up.
    EXPECT_NEAR(released, south->delayAfterStop + ZebraCrossing::kReleaseDelay, 0.05f);
}

TEST_F(ZebraCrossingTest, AStopWhileOffIsLoggedAndHandled) {
    Build(1);
    patch->onActiveChange.Raise(patch, false);
    int stopped = 0;
    crossing->onBusStoppedAtZebra.Add(crossing, "t", std::function<void(ZebraCrossing*)>([&](ZebraCrossing*) { ++stopped; }));
    // Called directly because the crossing is switched off. The error is logged, but the stop
    // still reaches listeners and turns the collider on.
    crossing->OnBusStopped(south);
    EXPECT_EQ(CountLog(engine::LogType::Error, "OnBusStopped but I'm off"), 1);
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(crossing->GetCollider()->enabled());
}

// Two spots exist, so the empty result comes from the missing patch and not from a lack of places.
TEST_F(ZebraCrossingTest, WithoutAPatchItSaysSoAndPlacesNobody) {
    Build(2, false);
    EXPECT_EQ(CountLog(engine::LogType::Error, "Patch was not assigned on zebra!"), 1);
    EXPECT_TRUE(Placed().empty());
}

}  // namespace
