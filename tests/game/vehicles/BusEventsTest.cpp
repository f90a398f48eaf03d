/*
 * Checks how the bus gathers dirt over driving time, passes the amount to its material and keeps
 * it in the saved game. A record picks up stored dirt when it starts, adds to it frame by frame up
 * to 1, and writes it back when destroyed. Saved values therefore have to be in place before the
 * record is made.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "game/GameClasses.h"
#include "game/flow/SaveGame.h"
#include "game/vehicles/BusEvents.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"

namespace {

class BusEventsTest : public WorldTest {
protected:
    void SetUp() override {
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
    }

    BusEvents* MakeRecord() {
        auto* o = engine::GameObject::Create("Bus");
        auto* e = o->AddComponent<BusEvents>();
        // The test keeps the same material, so it can read back the value that the record sends to
        // the shader.
        e->busOutsideMaterial = material;
        return e;
    }
    engine::MaterialPtr material = engine::Material::Create("Diffuse");
};

// One row of the dirt table: whether a value is saved first, that value, the frames to run, and
// the dirt expected afterwards.
struct DirtCase {
    const char* name;
    bool stored;
    float storedDirt;
    int frames;  // of 0.02 s
    float expected;
};

// A clean bus takes 120 s to become fully dirty. 3000 frames are 60 s and give 0.5; 7000 are 140 s
// and stop at 1; stored dirt of 0.25 plus 30 / 120 gives 0.5.
const DirtCase kDirtCases[] = {
    {"CleanAtStart", false, 0.0f, 1, 0.02f / 120.0f},
    {"HalfAfterOneMinute", false, 0.0f, 3000, 0.5f},
    {"NeverAboveOne", false, 0.0f, 7000, 1.0f},
    {"StoredDirtGoesOn", true, 0.25f, 1500, 0.5f},
    {"WashedBusStartsClean", true, 0.0f, 1, 0.02f / 120.0f},
};

class BusDirtTest : public BusEventsTest, public ::testing::WithParamInterface<DirtCase> {};

TEST_P(BusDirtTest, GrowsWithDrivingTime) {
    const DirtCase& c = GetParam();
    if (c.stored)
        BusEvents::Save(c.storedDirt);
    BusEvents* e = MakeRecord();
    Step(c.frames);
    EXPECT_NEAR(e->dirtPercentage, c.expected, 1e-3f);
    EXPECT_FLOAT_EQ(material->GetFloat("_PercTexB"), e->dirtPercentage);
}

INSTANTIATE_TEST_SUITE_P(Table, BusDirtTest, ::testing::ValuesIn(kDirtCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BusEventsTest, DisabledForTestingStaysPut) {
    BusEvents* e = MakeRecord();
    e->disableForTesting = true;
    e->dirtPercentage = 0.3f;
    Step(100);
    EXPECT_FLOAT_EQ(e->dirtPercentage, 0.3f);
}

TEST_F(BusEventsTest, DestructionStoresTheDirtAndCleanBusZeroesIt) {
    BusEvents* e = MakeRecord();
    Step(10);
    // Copied first, because the component no longer exists after the next line.
    const float dirt = e->dirtPercentage;
    engine::DestroyImmediate(e->gameObject());
    SaveTablePtr t = SaveGame::Load("busevents");
    ASSERT_TRUE(t);
    // The value may be absent, so it is checked before being dereferenced.
    ASSERT_TRUE(t->GetFloat("dirtpercentage"));
    EXPECT_FLOAT_EQ(*t->GetFloat("dirtpercentage"), dirt);
    BusEvents::CleanBus();
    EXPECT_FLOAT_EQ(*SaveGame::Load("busevents")->GetFloat("dirtpercentage"), 0.0f);
    EXPECT_NE(SaveGame::Load("busevents"), t);  // a new table, not the old one changed
}

TEST_F(BusEventsTest, NoTimeToGetDirtyIsFullyDirtyNotNaN) {
    BusEvents* e = MakeRecord();
    // A duration of zero would make the growth a division by zero, yet the result has to be
    // exactly 1.
    e->timeToGetDirty = 0.0f;
    Step(1);
    EXPECT_FLOAT_EQ(e->dirtPercentage, 1.0f);
}

}  // namespace
