// The visibility pass keeps lists between frames and decides the members of a static
// batch, and the other mesh renderers under one root, through one box. Every change that can make a renderer seen or unseen must show
// at the next pass: after each change, every renderer's flag equals what the cameras'
// frusta give for it computed from scratch, and each flip raised one event.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatch.h"

namespace engine {
namespace {

// Two triangles whose corners span a cube of the given half size.
MeshPtr Slab(float half) {
    // The surface is one flat sheet along the cube's diagonal, but its bounds are the full cube,
    // and ExpectedVisible tests only bounds. Slab(80) on an object at z -30 therefore spans z -110
    // to 50 and reaches around a camera at the origin.
    MeshPtr m = Mesh::Create("Slab");
    // Vertices go in before the triangles, since the indices 0 to 3 refer to them.
    m->SetVertices({{-half, -half, -half}, {half, -half, half}, {half, half, half}, {-half, half, -half}});
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

// Counts the visibility events of its object; may run an action from inside one.
class VisibilityProbe : public Behaviour {
public:
    int shown = 0, hidden = 0;
    std::function<void()> onShown, onHidden;
    void OnBecameVisible() override {
        // Counted before the action runs, so an action that reads the probe sees this event
        // included.
        ++shown;
        // The action is copied before the call, so it may replace onShown from inside itself
        // without destroying the function that is running.
        if (auto f = onShown)
            f();
    }
    void OnBecameInvisible() override {
        ++hidden;
        if (auto f = onHidden)
            f();
    }
};

// A camera at the origin looking along +Z; a batch "Patch" 10 ahead with members A
// (left) and B (right); "Loose", an unbatched cube beside them; "Away", an empty object
// behind the camera; "Car", an unbatched root 2.5 below the patch with two cube
// children C (left, made before Loose) and D (right, made after it).
struct Scene {
    // Plain pointers that own nothing and are not cleared when a change destroys an object. Tests
    // whose cases destroy A, B, C or D take a Ref before the change.
    Camera* camera = nullptr;
    GameObject* patch = nullptr;
    StaticBatch* batch = nullptr;
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
    MeshRenderer* loose = nullptr;
    GameObject* away = nullptr;
    GameObject* car = nullptr;
    MeshRenderer* c = nullptr;
    MeshRenderer* d = nullptr;
    // Renderers a change made, checked with the others from then on.
    std::vector<MeshRenderer*> made;
    World* world = nullptr;
    void Step() { world->Step(1.0f / 60.0f); }
    // A pass in the middle of a change, checked like the others.
    std::function<void()> settle;
};

// The oracle: it works from the current transform, mesh, layer and cameras, and knows nothing of
// batches, roots or earlier passes. A wrong shortcut in the pass thus shows up as a difference
// from this result.
bool ExpectedVisible(MeshRenderer* r) {
    if (!r->enabled() || !r->gameObject()->activeInHierarchy())
        return false;
    const int layer = r->gameObject()->layer();
    auto* filter = r->GetComponent<MeshFilter>();
    // The fallback when there is no filter or mesh is a box of size zero at the object's position.
    // That is why A, at (-1.5, 0, 10), is still expected visible after its mesh is set to null or
    // its filter is destroyed.
    Bounds world(r->transform()->position(), Vector3(0));
    if (filter && filter->sharedMesh())
        world = GeometryUtility::TransformBounds(r->transform()->localToWorldMatrix(), filter->sharedMesh()->bounds());
    // One camera that accepts both the layer and the box is enough. The loop does not ask whether
    // a camera is enabled, so the CameraDisabled case relies on allCameras() leaving a disabled
    // one out. For layer 8 the tested bit is 256, which a mask of ~(1 << 8) lacks.
    for (Camera* c : Camera::allCameras())
        if ((c->cullingMask & (1 << layer)) &&
            GeometryUtility::TestPlanesAABB(GeometryUtility::CalculateFrustumPlanes(*c), world))
            return true;
    return false;
}

struct VisibilityCase {
    // Becomes the end of the test's name, so it must be unique within its table and hold only
    // letters, digits and underscores.
    const char* name;
    // Runs between two passes. It may call settle() to put a checked pass between two of its own
    // steps.
    std::function<void(Scene&)> change;
    // The expected flags after the change (A, B, Loose), checked as well as the oracle.
    bool a, b, loose;
};

// Builds a fresh scene for each test and remembers, per renderer, what the last check saw. The
// order of creation in SetUp matters: the event order test expects A, B, C, Loose, D.
class VisibilityFixture : public testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderr(false);
        RegisterRenderClasses();
        s.world = &world;
        // Checking here also moves the event baseline forward. If a child were hidden and shown
        // again between two checks, CheckAll would find the flag unchanged but one extra event of
        // each kind, and fail.
        s.settle = [this] {
            s.Step();
            TrackMade();
            CheckAll("in the middle of the change");
        };
        s.camera = GameObject::Create("Cam")->AddComponent<Camera>();
        s.patch = GameObject::Create("Patch");
        s.patch->transform()->SetPosition({0, 0, 10});
        s.batch = s.patch->AddComponent<StaticBatch>();
        s.a = Part("A", {-1.5f, 0, 0});
        s.b = Part("B", {1.5f, 0, 0});
        s.car = GameObject::Create("Car");
        s.car->transform()->SetPosition({0, -2.5f, 10});
        s.c = Child("C", {-1.5f, 0, 0});
        // Made between C and D on purpose: the car's two children are then not neighbours in
        // creation order, so going through them root by root would give a different order from the
        // one the events must follow.
        s.loose = CreatePrimitive(PrimitiveType::Cube, Color::white(), "Loose")->GetComponent<MeshRenderer>();
        s.loose->transform()->SetPosition({0, 2, 10});
        Track(s.loose);
        s.d = Child("D", {1.5f, 0, 0});
        s.away = GameObject::Create("Away");
        // Reparenting here without keeping the world position adds the local offset: A ends at
        // (-1.5, 0, -40), and Loose, whose local position is (0, 2, 10), at (0, 2, -30). Both are
        // behind the camera.
        s.away->transform()->SetPosition({0, 0, -40});
    }
    // Makes a batch member. The given position is relative to the patch, so A at (-1.5, 0, 0)
    // stands at (-1.5, 0, 10) in the world.
    MeshRenderer* Part(const char* name, const Vector3& at) {
        GameObject* g = CreatePrimitive(PrimitiveType::Cube, Color::white(), name);
        g->transform()->SetParent(s.patch->transform(), false);
        g->transform()->SetLocalPosition(at);
        auto* r = g->GetComponent<MeshRenderer>();
        s.batch->Add(r);
        Track(r);
        return r;
    }
    // Like Part, but nothing is added to a batch: C and D have only their root in common.
    MeshRenderer* Child(const char* name, const Vector3& at) {
        GameObject* g = CreatePrimitive(PrimitiveType::Cube, Color::white(), name);
        g->transform()->SetParent(s.car->transform(), false);
        g->transform()->SetLocalPosition(at);
        auto* r = g->GetComponent<MeshRenderer>();
        Track(r);
        return r;
    }
    // Takes over renderers from s.made with the probe they already carry. Adding a probe only now
    // would miss the event of the pass that first showed them; with the old one, the zero baseline
    // in Tracked still fits.
    void TrackMade() {
        for (MeshRenderer* r : s.made)
            tracked.push_back({Ref<MeshRenderer>(r), Ref<VisibilityProbe>(r->GetComponent<VisibilityProbe>())});
        // Emptied so that a second call, for example after settle(), does not track the same
        // renderer twice.
        s.made.clear();
    }
    // A renderer with its state at the last CheckAll. The Refs let a check find out that the
    // object is gone instead of following a dead pointer.
    struct Tracked {
        Ref<MeshRenderer> renderer;
        Ref<VisibilityProbe> probe;
        // A renderer that no pass has looked at counts as hidden, so being shown for the first
        // time must raise one event.
        bool last = false;
        int shown = 0, hidden = 0;
    };
    // The probe is added before the first pass, so the first showing is counted too.
    void Track(MeshRenderer* r) {
        tracked.push_back({Ref<MeshRenderer>(r), Ref<VisibilityProbe>(r->gameObject()->AddComponent<VisibilityProbe>())});
    }
    // Gives null for a renderer that was never tracked; the tests ask only for A and B.
    VisibilityProbe* ProbeOf(MeshRenderer* r) {
        for (Tracked& t : tracked)
            if (t.renderer.Get() == r)
                return t.probe.Get();
        return nullptr;
    }
    // Every live renderer's flag against the oracle, and one event per flip.
    void CheckAll(const char* when) {
        for (Tracked& t : tracked) {
            MeshRenderer* r = t.renderer.Get();
            // Destroyed renderers, and those already marked for destruction, have no flag worth
            // comparing.
            if (!r || r->IsDestroying())
                continue;
            const std::string name = r->gameObject()->name();
            EXPECT_EQ(r->isVisible(), ExpectedVisible(r)) << name << " " << when;
            if (VisibilityProbe* probe = t.probe.Get()) {
                // From hidden to visible the count must grow by 1; in the other three combinations
                // it must not grow. An event raised twice, or raised without a flip, fails here
                // even if the flag itself is right.
                EXPECT_EQ(probe->shown - t.shown, (!t.last && r->isVisible()) ? 1 : 0) << name << " " << when;
                EXPECT_EQ(probe->hidden - t.hidden, (t.last && !r->isVisible()) ? 1 : 0) << name << " " << when;
                // The baseline moves only after both comparisons, so the next call counts just the
                // events raised since this one.
                t.shown = probe->shown;
                t.hidden = probe->hidden;
            }
            t.last = r->isVisible();
        }
    }
    // Declared before the scene and the tracked Refs, hence destroyed after them.
    World world;
    Scene s;
    std::vector<Tracked> tracked;
};

class VisibilityCacheTest : public VisibilityFixture, public testing::WithParamInterface<VisibilityCase> {};

TEST_P(VisibilityCacheTest, EveryRendererIsCulledOrShownAsTheChangeSays) {
    // Two passes first, so that the batch's outcome is settled and reused.
    s.Step();
    s.Step();
    // Without this, a case that expects false could pass on a renderer that had never been
    // visible.
    ASSERT_TRUE(s.a->isVisible() && s.b->isVisible() && s.loose->isVisible());
    CheckAll("before");
    // Taken before the change, because MemberDestroyed leaves s.a pointing at a destroyed object.
    const Ref<MeshRenderer> a(s.a), b(s.b);
    GetParam().change(s);
    s.Step();
    CheckAll("after the change");
    if (a.Get()) {
        // The table's flag is written by hand, so it also catches an error that the pass and the
        // oracle share.
        EXPECT_EQ(a.Get()->isVisible(), GetParam().a);
    }
    if (b.Get()) {
        EXPECT_EQ(b.Get()->isVisible(), GetParam().b);
    }
    // Read without a Ref: no case in this table destroys Loose.
    EXPECT_EQ(s.loose->isVisible(), GetParam().loose);
    // A frame without changes keeps it, and a second one too (cached outcomes).
    s.Step();
    // Nothing has changed since the last check, so the next one also demands that these two passes
    // raise no events.
    s.Step();
    CheckAll("two frames later");
}

// Sets the world position, also for a child. Children of the moved object keep their offsets: with
// the patch moved, A stands at (-1.5, 0, -30).
void Behind(GameObject* g) {
    g->transform()->SetPosition({0, 0, -30});
}

// Must give the same position as SetUp, since the cases using it expect the children back in view.
void CarBack(Scene& s) {
    s.car->transform()->SetPosition({0, -2.5f, 10});
}

// Flags are in the order A, B, Loose. Turning the patch 180 degrees around the origin takes it
// from z 10 to z -10. Stretching A 60 times along Z leaves it visible although its box grows far
// beyond its old one. Disabling the batch component must hide nothing, as the members' own
// renderers stay enabled.
const VisibilityCase kCases[] = {
    {"MemberMovedOutOfView", [](Scene& s) { Behind(s.a->gameObject()); }, false, true, true},
    {"BatchRootMovedOutOfView", [](Scene& s) { Behind(s.patch); }, false, false, true},
    {"BatchRootTurnedAround",
     [](Scene& s) { s.patch->transform()->RotateAround(Vector3(0), Vector3(0, 1, 0), 180); }, false, false, true},
    {"LooseMovedOutOfView", [](Scene& s) { Behind(s.loose->gameObject()); }, true, true, false},
    {"MemberReparentedAway",
     [](Scene& s) { s.a->transform()->SetParent(s.away->transform(), false); }, false, true, true},
    {"LooseReparentedUnderAnOffViewParent",
     [](Scene& s) { s.loose->transform()->SetParent(s.away->transform(), false); }, true, true, false},
    {"BatchRootScaledToNothingFarAway",
     [](Scene& s) {
         // The scale shrinks the members' offsets as well: A's -1.5 becomes -0.0015, so both
         // members end up practically at (500, 0, 10), far to the side of the view.
         s.patch->transform()->SetLocalScale(Vector3(0.001f));
         s.patch->transform()->SetPosition({500, 0, 10});
     },
     false, false, true},
    {"MemberScaledPastTheCamera",
     [](Scene& s) { s.a->transform()->SetLocalScale({1, 1, 60}); }, true, true, true},
    {"MemberDeactivated", [](Scene& s) { s.a->gameObject()->SetActive(false); }, false, true, true},
    {"BatchRootDeactivated", [](Scene& s) { s.patch->SetActive(false); }, false, false, true},
    {"MemberRendererDisabled", [](Scene& s) { s.b->SetEnabled(false); }, true, false, true},
    {"LooseRendererDisabled", [](Scene& s) { s.loose->SetEnabled(false); }, true, true, false},
    {"BatchComponentDisabled", [](Scene& s) { s.batch->SetEnabled(false); }, true, true, true},
    {"MemberLayerNotInTheMask",
     [](Scene& s) {
         // Only bit 8 is cleared, so B and Loose, on other layers, stay visible. A must be hidden
         // by its layer although its box has not moved.
         s.camera->cullingMask = ~(1 << 8);
         s.a->gameObject()->SetLayer(8);
     },
     false, true, true},
    {"CameraMaskChangedAlone", [](Scene& s) { s.camera->cullingMask = 0; }, false, false, false},
    {"CameraTurnedAway", [](Scene& s) { s.camera->transform()->Rotate({0, 180, 0}); }, false, false, false},
    {"CameraDisabled", [](Scene& s) { s.camera->SetEnabled(false); }, false, false, false},
    {"MemberMeshSwappedForNone",
     [](Scene& s) { s.a->GetComponent<MeshFilter>()->SetSharedMesh(nullptr); }, true, true, true},
    {"MemberFilterDestroyed", [](Scene& s) { DestroyImmediate(s.a->GetComponent<MeshFilter>()); }, true, true, true},
    {"MemberDestroyed", [](Scene& s) { Destroy(s.a->gameObject()); }, false, true, true},
    {"BatchDestroyedThenMemberMovedAway",
     [](Scene& s) {
         // The batch goes first, so the move of B that follows happens when no batch stands for it
         // any more; B must be noticed on its own while A stays visible.
         DestroyImmediate(s.batch);
         Behind(s.b->gameObject());
     },
     true, false, true},
};

// Names the tests after the case instead of its index, so a failure tells which change was missed.
INSTANTIATE_TEST_SUITE_P(Changes, VisibilityCacheTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<VisibilityCase>& info) { return std::string(info.param.name); });

// The same changes made while the batch was wholly out of view for several frames (its
// members decided without being looked at): what moves or grows back into view shows.
struct ReturnCase {
    // There is no flag for Loose here. CheckAll still covers it, for example in CameraTurnedToIt,
    // where it leaves the view.
    const char* name;
    std::function<void(Scene&)> change;
    bool a, b;
};

class VisibilityReturnTest : public VisibilityFixture, public testing::WithParamInterface<ReturnCase> {};

TEST_P(VisibilityReturnTest, AHiddenBatchNoticesWhatComesBack) {
    // Done before the first pass, so the members have never been shown and the check below expects
    // no events at all for them.
    Behind(s.patch);
    s.Step();
    s.Step();
    s.Step();
    // The cases mean something only if both members start hidden.
    ASSERT_FALSE(s.a->isVisible());
    ASSERT_FALSE(s.b->isVisible());
    CheckAll("hidden");
    GetParam().change(s);
    s.Step();
    CheckAll("after the change");
    EXPECT_EQ(s.a->isVisible(), GetParam().a);
    EXPECT_EQ(s.b->isVisible(), GetParam().b);
}

// The patch stands at z -30 here. A case that brings back one member expects the other to stay
// hidden, so showing the whole batch as soon as one part of it is in view fails too.
const ReturnCase kReturnCases[] = {
    {"RootMovedBack", [](Scene& s) { s.patch->transform()->SetPosition({0, 0, 10}); }, true, true},
    {"MemberMovedIntoView", [](Scene& s) { s.a->transform()->SetPosition({0, 0, 8}); }, true, false},
    {"MemberMeshGrownIntoView",
     [](Scene& s) { s.a->GetComponent<MeshFilter>()->SetSharedMesh(Slab(80)); }, true, false},
    {"MemberMeshEditedIntoView",
     [](Scene& s) {
         // The mesh is edited in place and the filter is not assigned a new one. B is expected to
         // stay hidden, so the edit must not reach B's cube.
         MeshPtr m = s.a->GetComponent<MeshFilter>()->mesh();
         m->SetTriangles({});  // the cube's triangles name more vertices than these
         // With A at z -30, the vertices' z of 0 to 40 becomes -30 to 10, and x runs from -81.5 to
         // 78.5. The box thus reaches from behind the camera to well in front of it.
         m->SetVertices({{-80, -80, 0}, {80, -80, 0}, {80, 80, 40}, {-80, 80, 40}});
         m->SetTriangles({0, 1, 2, 0, 2, 3});
     },
     true, false},
    {"MemberScaledIntoView", [](Scene& s) { s.b->transform()->SetLocalScale({1, 1, 200}); }, false, true},
    {"CameraTurnedToIt", [](Scene& s) { s.camera->transform()->Rotate({0, 180, 0}); }, true, true},
    {"ADeactivatedMemberComesBackWithItsRoot",
     [](Scene& s) {
         // Deactivated and brought back in the same frame: the root's return must show B but not
         // A, whose position is in view again.
         s.a->gameObject()->SetActive(false);
         s.patch->transform()->SetPosition({0, 0, 10});
     },
     false, true},
};

INSTANTIATE_TEST_SUITE_P(Changes, VisibilityReturnTest, testing::ValuesIn(kReturnCases),
                         [](const testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.name); });

// Changes made from inside the visibility events themselves reach the next pass.
TEST_F(VisibilityFixture, ChangesMadeInsideTheEventsShowAtTheNextPass) {
    // This pass shows A and B once, which is the first of the two showings counted for B at the
    // end.
    s.Step();
    VisibilityProbe* probeA = ProbeOf(s.a);
    // A leaving the view disables B's renderer and destroys the loose one.
    probeA->onHidden = [&] {
        // Runs in the middle of a pass that has already decided B, so B's flag stays true until
        // the next one.
        s.b->SetEnabled(false);
        Destroy(s.loose);
    };
    Behind(s.a->gameObject());
    s.Step();
    EXPECT_FALSE(s.a->isVisible());
    EXPECT_TRUE(s.b->isVisible()) << "decided before the event ran";
    s.Step();
    EXPECT_FALSE(s.b->isVisible());
    EXPECT_EQ(ProbeOf(s.b)->hidden, 1);
    // A coming back enables B again and makes a new renderer in view.
    MeshRenderer* made = nullptr;
    // Set after the first pass, so only A's return triggers it. It captures locals by reference,
    // which works because the steps that call it run inside this test.
    probeA->onShown = [&] {
        s.b->SetEnabled(true);
        made = CreatePrimitive(PrimitiveType::Cube, Color::white(), "Made")->GetComponent<MeshRenderer>();
        made->transform()->SetPosition({0, -2, 10});
    };
    s.a->transform()->SetLocalPosition({-1.5f, 0, 0});
    s.Step();
    EXPECT_TRUE(s.a->isVisible());
    // Proves that the event ran before the pointer it filled in is used.
    ASSERT_NE(made, nullptr);
    // A's event came during the previous pass; B and the new cube are decided in this one.
    s.Step();
    EXPECT_TRUE(s.b->isVisible());
    EXPECT_TRUE(made->isVisible());
    // Once in the first pass and once after being enabled again.
    EXPECT_EQ(ProbeOf(s.b)->shown, 2);
}

// Events go out in the order the renderers were made, batched, grouped by root or not.
TEST_F(VisibilityFixture, EventsFollowTheOrderTheRenderersWereMade) {
    // The renderers must be visible first, or turning the camera would raise no events.
    s.Step();
    std::vector<std::string> order;
    for (Tracked& t : tracked) {
        const std::string name = t.renderer.Get()->gameObject()->name();
        // The name is captured by value because it lives only for one turn of the loop, while the
        // events come later.
        t.probe.Get()->onHidden = [&order, name] { order.push_back(name); };
    }
    s.camera->transform()->Rotate({0, 180, 0});
    s.Step();
    // Loose stands between C and D although those share a root, so events sent group by group
    // would fail.
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "Loose", "D"}));
}

// A root whose children move every pass, across the edge of the view and then wholly
// out of it and back, is right at every pass (its box is rebuilt, or left aside a while).
TEST_F(VisibilityFixture, ARootMovingEveryPassIsRightAtEveryPass) {
    s.Step();
    CheckAll("start");
    for (int i = 0; i < 40; ++i) {
        // C's x runs from -16.0 at i = 0 through -1.0 at i = 25 to 7.4 at i = 39, crossing the
        // view from the left.
        s.c->transform()->SetLocalPosition({-16.0f + 0.6f * i, 0, 0});
        // D's height goes through 0, 0.1 and 0.2 in turn, so it also differs from one pass to the
        // next.
        s.d->transform()->SetLocalPosition({1.5f, 0.1f * (i % 3), 0});
        // The car is behind the camera for the eight passes from 25 to 32 while its children keep
        // moving. On its return at 33, C is at x 3.8, not where it was last seen.
        if (i == 25)
            Behind(s.car);
        if (i == 33)
            CarBack(s);
        s.Step();
        CheckAll(("pass " + std::to_string(i)).c_str());
    }
    // Still again: the box comes back and the outcome holds.
    for (int i = 0; i < 12; ++i) {
        s.Step();
        CheckAll("still");
    }
    // After the still passes only the root moves; the children's local positions stay the same,
    // yet both must be hidden at once.
    Behind(s.car);
    s.Step();
    CheckAll("moved away when still");
    EXPECT_FALSE(s.c->isVisible());
    EXPECT_FALSE(s.d->isVisible());
}

// The car's children are decided through one box around them. Each change below, made
// while they were shown (the group wholly in view), must show at the next pass.
struct RootCase {
    // Used by two suites: one starts with the car in view, the other with it behind the camera.
    // The flags are in the order C, D, Loose.
    const char* name;
    std::function<void(Scene&)> change;
    bool c, d, loose;
};

class RootGroupTest : public VisibilityFixture, public testing::WithParamInterface<RootCase> {};

TEST_P(RootGroupTest, EveryChildIsCulledOrShownAsTheChangeSays) {
    s.Step();
    s.Step();
    ASSERT_TRUE(s.c->isVisible() && s.d->isVisible() && s.loose->isVisible());
    CheckAll("before");
    // Some cases destroy C or D, so they are reached through Refs after the change.
    const Ref<MeshRenderer> c(s.c), d(s.d);
    GetParam().change(s);
    s.Step();
    // Comes before the check, so that renderers made by the change are compared in the first pass
    // that saw them.
    TrackMade();
    CheckAll("after the change");
    if (c.Get()) {
        EXPECT_EQ(c.Get()->isVisible(), GetParam().c);
    }
    if (d.Get()) {
        EXPECT_EQ(d.Get()->isVisible(), GetParam().d);
    }
    EXPECT_EQ(s.loose->isVisible(), GetParam().loose);
    s.Step();
    s.Step();
    CheckAll("two frames later");
}

// Makes a cube with its own probe and hands it over through s.made, for TrackMade to pick up. The
// position is set after parenting and is a world position, so the cube can be in view under a root
// that is not.
MeshRenderer* MadeUnder(Scene& s, GameObject* parent, const Vector3& at) {
    GameObject* g = CreatePrimitive(PrimitiveType::Cube, Color::white(), "Made");
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetPosition(at);
    g->AddComponent<VisibilityProbe>();
    auto* r = g->GetComponent<MeshRenderer>();
    s.made.push_back(r);
    return r;
}

// ChildMovedHalfOutOfView expects true because a box crossing the edge of the view still counts as
// visible. ChildReparentedOut keeps C's local offset, so it lands at (-1.5, 0, -40).
const RootCase kRootCases[] = {
    {"ChildMovedOutOfView", [](Scene& s) { Behind(s.c->gameObject()); }, false, true, true},
    {"ChildMovedALittle", [](Scene& s) { s.c->transform()->SetLocalPosition({-1.0f, 0.2f, 0}); }, true, true, true},
    {"ChildMovedHalfOutOfView", [](Scene& s) { s.d->transform()->SetPosition({7.7f, -2.5f, 10}); }, true, true, true},
    {"RootMovedOutOfView", [](Scene& s) { Behind(s.car); }, false, false, true},
    {"RootTurnedAround",
     [](Scene& s) { s.car->transform()->RotateAround(Vector3(0), Vector3(0, 1, 0), 180); }, false, false, true},
    {"RootScaledPastTheCamera", [](Scene& s) { s.car->transform()->SetLocalScale({1, 1, 60}); }, true, true, true},
    {"ChildReparentedOut", [](Scene& s) { s.c->transform()->SetParent(s.away->transform(), false); }, false, true,
     true},
    {"ChildReparentedOutThenTheRootMovedAway",
     [](Scene& s) {
         // Keeping the world position leaves C at (-1.5, -2.5, 10). It must no longer share the
         // fate of the car, which moves away in the same frame.
         s.c->transform()->SetParent(nullptr, true);
         Behind(s.car);
     },
     true, false, true},
    {"LooseReparentedInThenTheRootMovedAway",
     [](Scene& s) {
         // Loose stays at (0, 2, 10) when it joins, then follows the car's move of (0, 2.5, -40)
         // to (0, 4.5, -30). It must be hidden with a root it joined in this very frame.
         s.loose->transform()->SetParent(s.car->transform(), true);
         Behind(s.car);
     },
     false, false, false},
    {"ChildDeactivated", [](Scene& s) { s.c->gameObject()->SetActive(false); }, false, true, true},
    {"ChildReactivatedAfterTheRootMoved",
     [](Scene& s) {
         s.c->gameObject()->SetActive(false);
         // A checked pass with C inactive; the root then moves twice before C returns, so nothing
         // kept from before the deactivation may decide C.
         s.settle();
         Behind(s.car);
         s.settle();
         s.car->transform()->SetPosition({0, -2.5f, 10});
         s.c->gameObject()->SetActive(true);
     },
     true, true, true},
    {"RootDeactivated", [](Scene& s) { s.car->SetActive(false); }, false, false, true},
    {"ChildRendererDisabled", [](Scene& s) { s.d->SetEnabled(false); }, true, false, true},
    {"ChildLayerNotInTheMask",
     [](Scene& s) {
         s.camera->cullingMask = ~(1 << 8);
         s.c->gameObject()->SetLayer(8);
     },
     false, true, true},
    {"ChildMeshSwappedForOneBehind",
     [](Scene& s) {
         // The object stays at z 10, but its mesh lies 60 behind it, at z -50. Culling must follow
         // the mesh's box, not the object's position.
         MeshPtr m = Mesh::Create("Behind");
         m->SetVertices({{0, 0, -60}, {1, 0, -60}, {0, 1, -60}});
         m->SetTriangles({0, 1, 2});
         s.c->GetComponent<MeshFilter>()->SetSharedMesh(m);
     },
     false, true, true},
    {"ChildMeshEditedBehind",
     [](Scene& s) {
         MeshPtr m = s.d->GetComponent<MeshFilter>()->mesh();
         // Emptied first because the cube's indices would name vertices beyond the three set next.
         m->SetTriangles({});
         m->SetVertices({{0, 0, -60}, {1, 0, -60}, {0, 1, -60}});
         m->SetTriangles({0, 1, 2});
     },
     true, false, true},
    {"RendererAddedInViewUnderTheRoot", [](Scene& s) { MadeUnder(s, s.car, {0, -4, 10}); }, true, true, true},
    {"RendererAddedBehindUnderTheRoot", [](Scene& s) { MadeUnder(s, s.car, {0, 0, -30}); }, true, true, true},
    {"ChildDestroyed", [](Scene& s) { Destroy(s.c->gameObject()); }, false, true, true},
    {"ChildRendererDestroyed", [](Scene& s) { DestroyImmediate(s.d); }, true, false, true},
    {"CameraTurnedAway", [](Scene& s) { s.camera->transform()->Rotate({0, 180, 0}); }, false, false, false},
    {"CameraMovedToSeeOnlyOneChild",
     [](Scene& s) {
         // One unit in front of C. D is 3 units to the right at that same short depth and Loose is
         // 4.5 above, so both fall outside. One answer for the whole car would be wrong here.
         s.camera->transform()->SetPosition({-1.5f, -2.5f, 9});
     },
     true, false, false},
};

INSTANTIATE_TEST_SUITE_P(Changes, RootGroupTest, testing::ValuesIn(kRootCases),
                         [](const testing::TestParamInfo<RootCase>& info) { return std::string(info.param.name); });

// The same kind of changes made while the car was wholly out of view for several frames
// (its children decided without being looked at).
class RootReturnTest : public VisibilityFixture, public testing::WithParamInterface<RootCase> {};

TEST_P(RootReturnTest, AHiddenRootNoticesWhatComesBack) {
    // Before the first pass, so C and D start out never shown.
    Behind(s.car);
    s.Step();
    s.Step();
    s.Step();
    ASSERT_FALSE(s.c->isVisible());
    ASSERT_FALSE(s.d->isVisible());
    CheckAll("hidden");
    const Ref<MeshRenderer> c(s.c), d(s.d);
    GetParam().change(s);
    s.Step();
    TrackMade();
    CheckAll("after the change");
    if (c.Get()) {
        EXPECT_EQ(c.Get()->isVisible(), GetParam().c);
    }
    if (d.Get()) {
        EXPECT_EQ(d.Get()->isVisible(), GetParam().d);
    }
    EXPECT_EQ(s.loose->isVisible(), GetParam().loose);
    s.Step();
    s.Step();
    CheckAll("two frames later");
}

// Loose starts in view here and the car behind. LooseReparentedIntoTheHiddenRoot keeps the world
// position, so Loose must stay visible under a root whose other children are hidden.
// ChildReparentedIntoView puts C at (-1.5, 0, 10), in view through its new parent.
const RootCase kRootReturnCases[] = {
    {"RootMovedBack", [](Scene& s) { CarBack(s); }, true, true, true},
    {"ChildMovedIntoView", [](Scene& s) { s.c->transform()->SetPosition({0, -2, 8}); }, true, false, true},
    {"ChildMeshGrownIntoView", [](Scene& s) { s.c->GetComponent<MeshFilter>()->SetSharedMesh(Slab(80)); }, true,
     false, true},
    {"ChildMeshEditedIntoView",
     [](Scene& s) {
         MeshPtr m = s.d->GetComponent<MeshFilter>()->mesh();
         m->SetTriangles({});
         // D stands at z -30, so the edited box covers z -30 to 10 and reaches into the view,
         // while C stays hidden.
         m->SetVertices({{-80, -80, 0}, {80, -80, 0}, {80, 80, 40}, {-80, 80, 40}});
         m->SetTriangles({0, 1, 2, 0, 2, 3});
     },
     false, true, true},
    {"ChildScaledIntoView", [](Scene& s) { s.d->transform()->SetLocalScale({1, 1, 200}); }, false, true, true},
    {"ChildReparentedIntoView", [](Scene& s) { s.c->transform()->SetParent(s.patch->transform(), false); }, true,
     false, true},
    {"LooseReparentedIntoTheHiddenRoot",
     [](Scene& s) { s.loose->transform()->SetParent(s.car->transform(), true); }, false, false, true},
    {"LooseReparentedIntoTheHiddenRootThatComesBack",
     [](Scene& s) {
         s.loose->transform()->SetParent(s.car->transform(), false);
         // Puts Loose exactly at the car's position, (0, 0, -30), so the pass below hides it.
         s.loose->transform()->SetLocalPosition({0, 0, 0});
         // Records Loose as hidden before the car returns. Without this pass it would go from
         // visible to visible and the case would not test its return.
         s.settle();
         CarBack(s);
     },
     true, true, true},
    {"RendererAddedInViewUnderTheRoot", [](Scene& s) { MadeUnder(s, s.car, {0, -4, 10}); }, false, false, true},
    {"ADeactivatedChildComesBackWithItsRoot",
     [](Scene& s) {
         s.c->gameObject()->SetActive(false);
         CarBack(s);
     },
     false, true, true},
    {"AChildActivatedAfterItsRootCameBack",
     [](Scene& s) {
         s.c->gameObject()->SetActive(false);
         s.settle();
         CarBack(s);
         // The root is back and D is shown while C is still inactive; activating C afterwards,
         // with nothing moving, must be enough to show it.
         s.settle();
         s.c->gameObject()->SetActive(true);
     },
     true, true, true},
    {"ChildLayerChangedThenTheRootCameBack",
     [](Scene& s) {
         s.camera->cullingMask = ~(1 << 8);
         // Changed while D is out of view, so the return of the root must apply the new layer and
         // show only C.
         s.d->gameObject()->SetLayer(8);
         CarBack(s);
     },
     true, false, true},
    {"ChildDestroyedThenTheRootCameBack",
     [](Scene& s) {
         // The car comes back in the same frame in which C is destroyed; D must still be shown.
         Destroy(s.c->gameObject());
         CarBack(s);
     },
     false, true, true},
    {"CameraTurnedToIt", [](Scene& s) { s.camera->transform()->Rotate({0, 180, 0}); }, true, true, false},
};

// A case name may also occur in kRootCases, as RendererAddedInViewUnderTheRoot does, because the
// suite's name keeps the two tests apart.
INSTANTIATE_TEST_SUITE_P(Changes, RootReturnTest, testing::ValuesIn(kRootReturnCases),
                         [](const testing::TestParamInfo<RootCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
