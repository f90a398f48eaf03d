/*
 * Hands touches and patch events straight to depot halls and watches what they do to two static
 * things: the bus loader's load event, counted in loads, and the flag Depot::driveOutOnLoad. Both
 * buttons exist before a hall is made, and the tests step one frame before they call into it,
 * which lets the hall put itself into the buttons' listener tables. Since the flag is static, a
 * second hall sees what the first one did to it.
 */
#include "game/situations/Depot.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RegisterPhysicsClasses.h"
#include "game/GameClasses.h"
#include "game/flow/TovikBusLoader.h"
#include "game/road/Patch.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"
#include "toolkit/input/InputDetectorBehaviour.h"
#include "toolkit/input/InputDetectorTouch.h"

using namespace engine;

namespace {

class DepotTest : public WorldTest {
protected:
    DepotTest() {
        RegisterPhysicsClasses();
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
        TovikBusLoader::onLoad.Add(this, "count", [this](bool) { ++loads; });
    }
    // onLoad is static and outlives the fixture, so the handler must go by the same owner and key;
    // left in place it would count into a destroyed object.
    ~DepotTest() override { TovikBusLoader::onLoad.Remove(this, "count"); }
    InputDetectorBehaviour* Button(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<BoxCollider>();
        return go->AddComponent<InputDetectorBehaviour>();
    }
    Depot* MakeDepot() {
        GameObject* hall = GameObject::Create("Depot");
        auto* d = hall->AddComponent<Depot>();
        d->washingButton = washing;
        d->paintingButton = painting;
        return d;
    }
    static Value TouchFrom(InputDetectorBehaviour* source) {
        auto t = std::make_shared<InputDetectorTouch>();
        t->source = source;
        return Value::FromRecord(t);
    }
    InputDetectorBehaviour* washing = Button("WashingButton");
    InputDetectorBehaviour* painting = Button("PaintingButton");
    int loads = 0;
};

TEST_F(DepotTest, TheButtonsListenThroughTheHallAndThePaintingButtonRefuels) {
    Depot* depot = MakeDepot();
    Step();
    // The listener is the hall's GameObject, not its Depot component, so the tables are searched
    // for that.
    const auto& table = painting->listenerTable();
    EXPECT_NE(std::find(table.begin(), table.end(), Ref<GameObject>(depot->gameObject())), table.end());
    depot->OnTouch(TouchFrom(painting));
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(Depot::driveOutOnLoad);
    // The hall no longer listens to either button.
    const auto& after = washing->listenerTable();
    EXPECT_EQ(std::find(after.begin(), after.end(), Ref<GameObject>(depot->gameObject())), after.end());
}

TEST_F(DepotTest, ATouchFromNeitherButtonLoadsNothingButArmsTheDriveOut) {
    Depot* depot = MakeDepot();
    Step();
    depot->OnTouch(TouchFrom(nullptr));
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(Depot::driveOutOnLoad);
}

TEST_F(DepotTest, TheDriveOutIsConsumedByTheFirstPatchEventOnly) {
    Depot* first = MakeDepot();
    Depot* second = MakeDepot();
    Step();
    Depot::driveOutOnLoad = true;
    Debug::ClearCapture();
    first->OnPatchActivate(nullptr, true);
    EXPECT_FALSE(Depot::driveOutOnLoad);
    // Counted after the first event, so lines logged by the drive-out itself do not matter; the
    // two later events must add none.
    const size_t lines = Debug::Captured().size();
    second->OnPatchActivate(nullptr, false);
    first->OnPatchActivate(nullptr, false);
    EXPECT_EQ(Debug::Captured().size(), lines);  // nothing more was tried
}

}  // namespace
