// The driving scene carries the roadside scenery on its patches, wired to the bus and its horn.
#include "content/scenery/RoadsideScenery.h"

#include <gtest/gtest.h>

#include <string>

#include "content/Build.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/controls/HornButton.h"
#include "game/scenery/Bird.h"
#include "game/scenery/BirdsSound.h"
#include "game/scenery/BridgeLines.h"
#include "game/scenery/BridgeMarker.h"
#include "game/scenery/ParticleSystemHider.h"
#include "game/scenery/PersistentSound.h"
#include "game/scenery/RainbowLight.h"
#include "game/scenery/ScrollingTexture.h"
#include "game/vehicles/Bus.h"
#include "tests/testing/WorldFixture.h"

namespace {

class RoadsideSceneryTest : public WorldTest {
protected:
    // The scene is loaded before each test body, and registering has to come first so that its
    // name is known. LoadScene alone is not enough: the steps let the load finish and the new
    // objects start before anything is counted or compared.
    RoadsideSceneryTest() {
        content::RegisterBuild();
        engine::SceneManager::LoadScene("newdriving3");
        Step(3);
    }
    template <class T>
    static size_t Count() {
        return engine::FindObjectsOfType<T>().size();
    }
    // Climbs to the topmost parent. Patches stand at the root of the scene, so the name found
    // there is the patch's, however deeply the component is nested.
    static std::string PatchOf(engine::Component* c) {
        engine::Transform* t = c->transform();
        while (t->parent()) t = t->parent();
        return t->gameObject()->name();
    }
};

TEST_F(RoadsideSceneryTest, PatchesCarryTheirSceneryWithoutErrors) {
    // These are lower bounds, so adding scenery does not break the test, and they also keep the
    // loops below from passing on empty lists.
    EXPECT_GE(Count<Bird>(), 3u);
    EXPECT_GE(Count<BirdsSound>(), 1u);
    EXPECT_GE(Count<ParticleSystemHider>(), 1u);
    EXPECT_GE(Count<PersistentSound>(), 2u) << "the fountain and the canal";
    EXPECT_GE(Count<BridgeMarker>(), 2u) << "one per drawbridge leaf";
    EXPECT_GE(Count<BridgeLines>(), 4u);
    EXPECT_GE(Count<RainbowLight>(), 10u);
    EXPECT_GE(Count<ScrollingTexture>(), 1u);
    // rfind with position 0 can only match at the very start, so a result of 0 means the name
    // begins with that word; whatever follows it in the name is free.
    for (Bird* b : engine::FindObjectsOfType<Bird>())
        EXPECT_EQ(PatchOf(b).rfind("Trees", 0), 0u) << PatchOf(b);
    for (BridgeMarker* m : engine::FindObjectsOfType<BridgeMarker>())
        EXPECT_EQ(PatchOf(m).rfind("BoatCrossing", 0), 0u) << PatchOf(m);
    for (RainbowLight* l : engine::FindObjectsOfType<RainbowLight>())
        EXPECT_EQ(PatchOf(l).rfind("Tunnel", 0), 0u) << PatchOf(l);
    // Checked last, so it covers the load and the first steps as well; the message is printed to
    // show what went wrong.
    for (const auto& e : engine::Debug::Captured()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
}

TEST_F(RoadsideSceneryTest, BirdsKnowTheBusAndHearTheHorn) {
    Bus* bus = Bus::GetInstance();
    ASSERT_NE(bus, nullptr);
    HornButton* horn = HornButton::GetInstance();
    ASSERT_NE(horn, nullptr);
    for (Bird* b : engine::FindObjectsOfType<Bird>()) {
        // The transforms are compared by address: each bird must refer to this very bus.
        EXPECT_EQ(b->busTransform.Get(), bus->transform());
        // Contains looks up the bird as a listener, so the wiring is checked without sounding the
        // horn.
        EXPECT_TRUE(horn->onHorn.Contains(b));
    }
    for (BridgeMarker* m : engine::FindObjectsOfType<BridgeMarker>())
        EXPECT_EQ(m->busTransform.Get(), bus->transform());
}

}  // namespace
