/*
 * Drives small scene helpers through simulated frames and checks what they report and where they
 * end up. The fixture registers the component classes and sets up an orthographic camera, so
 * viewport distances can be worked out by hand. Probe components sit on the tested objects and
 * append the name of each message they get to one shared list, which the tests compare in order,
 * so a missing, doubled or early message fails. The last test needs no world and checks a plain
 * accessor wrapper.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RegisterPhysicsClasses.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "game/GameClasses.h"
#include "game/tools/FindKeyLightCircle.h"
#include "game/tools/FindKeyRoomCover.h"
#include "game/tools/FindKeyTarget.h"
#include "game/tools/IndexProperty.h"
#include "game/tools/MeshNormalDebugger.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"

using namespace engine;

namespace {

// Shared by all probes and outlives a single test, so the fixture constructor has to empty it.
// Otherwise messages from an earlier test would fail the exact comparisons.
std::vector<std::string> heard;

class ToolsProbe : public Behaviour {
public:
    void OnTargetFound() { heard.push_back("OnTargetFound"); }
    void OnRoomCoverShown(const Value&) { heard.push_back("OnRoomCoverShown"); }
    void OnRoomCoverHidden(const Value&) { heard.push_back("OnRoomCoverHidden"); }
    // Binds the handlers under the names by which messages reach them. A handler left out here
    // would never add to the list.
    static void describe(ClassBuilder<ToolsProbe>& b) {
        b.Handler("OnTargetFound", &ToolsProbe::OnTargetFound);
        b.Handler("OnRoomCoverShown", &ToolsProbe::OnRoomCoverShown);
        b.Handler("OnRoomCoverHidden", &ToolsProbe::OnRoomCoverHidden);
    }
};

class SceneToolsTest : public WorldTest {
protected:
    SceneToolsTest() {
        RegisterRenderClasses();
        RegisterPhysicsClasses();
        RegisterTweenClasses();
        RegisterAnimationClasses();
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
        // The probe is defined in this file, so none of the registration calls above covers it.
        ClassRegistry::Register<ToolsProbe, Behaviour>("ToolsProbe");
        heard.clear();
        // A square screen gives the camera an aspect of 1, so 10 world units make one viewport
        // unit sideways as well as upwards. The distances noted in the circle tests depend on
        // this.
        Screen::SetResolution(1000, 1000);
        GameObject* camGo = GameObject::Create("Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition(Vector3(0, 0, -10));
        auto* cam = camGo->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5;  // a viewport unit is 10 world units
    }
    FindKeyLightCircle* MakeCircle(const Vector3& at) {
        GameObject* go = GameObject::Create("Circle");
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>();
        go->AddComponent<ToolsProbe>();
        auto* c = go->AddComponent<FindKeyLightCircle>();
        // The circle's own object is the listener, so the probe added beside it receives the
        // messages.
        c->AddEventListener(go);
        return c;
    }
};

TEST_F(SceneToolsTest, TheCircleFindsTheKeyOnlyWhileEnabledAndOnlyOnce) {
    GameObject* key = GameObject::Create("Key");
    // The key lies 5 units deeper than the circle and is still found, so depth does not count
    // towards the distance: 0.9 world units across / 10 = 0.09.
    key->transform()->SetPosition(Vector3(3, 3, 5));
    key->AddComponent<FindKeyTarget>();
    FindKeyLightCircle* circle = MakeCircle(Vector3(3.9f, 3, 0));  // 0.09 viewport units away
    Step(2);
    EXPECT_FALSE(circle->GetComponent<BoxCollider>()->enabled());  // locked from the start
    EXPECT_FALSE(circle->targetReached);                           // not enabled yet
    circle->EnableCircle();
    EXPECT_TRUE(circle->GetComponent<BoxCollider>()->enabled());
    Step();
    EXPECT_TRUE(circle->targetReached);
    EXPECT_FALSE(circle->GetComponent<BoxCollider>()->enabled());
    // Two more seconds let the circle slide from x 3.9 onto the key at 3.0, and give a repeated
    // message time to turn up.
    Step(100);
    EXPECT_EQ(heard, (std::vector<std::string>{"OnTargetFound"}));
    EXPECT_NEAR(circle->transform()->position().x, 3.0f, 1e-3f);
}

TEST_F(SceneToolsTest, TheCircleFurtherThanTheLimitKeepsLooking) {
    GameObject* key = GameObject::Create("Key");
    // The key stays at the origin, so the gap is 1.2 / 10 = 0.12. Together with the 0.09 above
    // this brackets the limit.
    key->AddComponent<FindKeyTarget>();
    FindKeyLightCircle* circle = MakeCircle(Vector3(1.2f, 0, 0));  // 0.12 viewport units
    Step();
    circle->EnableCircle();
    Step(3);
    EXPECT_FALSE(circle->targetReached);
}

TEST_F(SceneToolsTest, TheCoverShowsAndHidesOnceEach) {
    GameObject* go = GameObject::Create("Cover");
    go->AddComponent<ToolsProbe>();
    auto* anim = go->AddComponent<Animation>();
    // Keeps the clip still until the cover is told to show, so events heard later come from the
    // cover's calls.
    anim->playAutomatically = false;
    auto clip = AnimationClip::Create("cover");
    clip->SetLength(2.0f);
    // Both events lie on one timeline. After ShowCover the test waits 100 frames of 0.02 s, which
    // is 2 s and past the 1.5 s mark, yet expects just the first event. The cover therefore has to
    // hold between the two until HideCover.
    clip->AddEvent(0.5f, "OnCoverShown");
    clip->AddEvent(1.5f, "OnCoverHidden");
    anim->AddClip(clip);
    anim->SetClip(clip);
    auto* cover = go->AddComponent<FindKeyRoomCover>();
    cover->AddEventListener(go);
    Step();
    cover->HideCover();  // hidden: nothing
    Step(100);
    EXPECT_TRUE(heard.empty());
    cover->ShowCover();
    // A second call while the cover is already showing must not produce a second message.
    cover->ShowCover();
    Step(100);
    EXPECT_EQ(heard, (std::vector<std::string>{"OnRoomCoverShown"}));
    EXPECT_TRUE(cover->isCoverVisible);
    cover->HideCover();
    Step(100);
    EXPECT_EQ(heard, (std::vector<std::string>{"OnRoomCoverShown", "OnRoomCoverHidden"}));
    EXPECT_FALSE(cover->isCoverVisible);
}

TEST_F(SceneToolsTest, NormalLinesStartAtTriangleCentres) {
    GameObject* go = GameObject::Create("Quad");
    go->transform()->SetPosition(Vector3(10, 0, 0));
    auto mesh = Mesh::Create("tri");
    mesh->SetVertices({{0, 0, 0}, {3, 0, 0}, {0, 3, 0}});
    mesh->SetTriangles({0, 1, 2});
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* debugger = go->AddComponent<MeshNormalDebugger>();
    Step();
    ASSERT_EQ(debugger->lines.size(), 1u);
    // The corner x values average (0 + 3 + 0) / 3 = 1, and the object's offset of 10 makes 11, so
    // the lines are in world space.
    EXPECT_NEAR(debugger->lines[0].first.x, 11.0f, 1e-4f);
    EXPECT_NEAR(Vec3::Distance(debugger->lines[0].first, debugger->lines[0].second), 1.0f, 1e-4f);
    // The test sets no normals itself; one for each of the three vertices has to be filled in.
    EXPECT_EQ(mesh->normals().size(), 3u);
}

TEST(IndexPropertyTest, ReadsAndWritesThroughItsFunctionsAndNeedsBoth) {
    std::map<int, std::string> store{{1, "one"}};
    // Both functions capture the map by reference, so a write through the property is visible in
    // the map itself.
    IndexProperty<int, std::string> names([&](int i) { return store[i]; },
                                          [&](int i, std::string v) { store[i] = std::move(v); });
    // Indexing yields a proxy rather than a string, so the cast is what calls the read function.
    EXPECT_EQ(static_cast<std::string>(names[1]), "one");
    names[2] = "two";
    EXPECT_EQ(store[2], "two");
    // The extra parentheses keep the commas in the template arguments from splitting the macro's
    // arguments.
    EXPECT_THROW((IndexProperty<int, int>(nullptr, [](int, int) {})), ArgumentNullError);
    EXPECT_THROW((IndexProperty<int, int>([](int) { return 0; }, nullptr)), ArgumentNullError);
}

}  // namespace
