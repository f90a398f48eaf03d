// Animations culled by their renderers: what a hidden animation keeps doing, what it
// leaves alone, and how it notices renderers that come, go or are seen again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderClasses.h"
#include "tests/testing/ParamNames.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

// Sixty steps make a second, so Frames(150) advances the world by 2.5 s.
constexpr float kDt = 1.0f / 60.0f;
const Vector3 kHidden(0, -5000, 0);  // below the camera, out of every view
const Vector3 kInView(0, 0, 20);

// Sits on the same object as the Animation, whose clip events call the registered handler "Step"
// by name. The count shows whether events still fire while no pose is written.
class StepCounter : public Behaviour {
public:
    int steps = 0;
    void Step() { ++steps; }
    static void describe(ClassBuilder<StepCounter>& b) { b.Handler("Step", &StepCounter::Step); }
};

// y and pitch of "Shape" over two seconds; an event every half second.
AnimationClipPtr Bob(const std::string& name, WrapMode wrap, float height = 10) {
    // With the default height y is 5 * t for the first pass, which is why the tests compare the
    // height with 5 * time(). The pitch runs from -20 to 20 degrees over the same two seconds.
    auto clip = AnimationClip::Create(name);
    clip->SetCurve("Shape", "localPosition.y", AnimationCurve::Linear(0, 0, 2, height));
    clip->SetCurve("Shape", "localEulerAngles.x", AnimationCurve::Linear(0, -20, 2, 20));
    for (float t : {0.5f, 1.0f, 1.5f, 2.0f}) clip->AddEvent(t, "Step");
    clip->wrapMode = wrap;
    return clip;
}

// y of "Shape" only.
AnimationClipPtr Rise(const std::string& name) {
    // Has neither a pitch curve nor events. An animal switched from "clamp" to this clip therefore
    // keeps the pitch "clamp" left behind, and a pose that was not settled at the switch shows up
    // in the rotation comparison.
    auto clip = AnimationClip::Create(name);
    clip->SetCurve("Shape", "localPosition.y", AnimationCurve::Linear(0, 3, 2, 6));
    clip->wrapMode = WrapMode::Loop;
    return clip;
}

// An animal: root with the animation, "Shape" moved by the clips, a cube part under it.
struct Animal {
    GameObject* root = nullptr;
    Transform* shape = nullptr;
    GameObject* part = nullptr;
    Animation* anim = nullptr;
    StepCounter* counter = nullptr;

    // Builds root > Shape > Part with all four clips added and nothing playing. The clips are
    // created anew here, so two animals in one test share no clip objects.
    Animal(const std::string& name, const Vector3& at, AnimationCullingType culling) {
        root = GameObject::Create(name);
        root->transform()->SetPosition(at);
        shape = GameObject::Create("Shape", root->transform())->transform();
        part = CreatePrimitive(PrimitiveType::Cube, Color::white(), "Part");
        // Passing false keeps the local pose, so the cube lands at the shape's origin and is
        // hidden or in view together with the root. Keeping the world pose would leave it where it
        // was created.
        part->transform()->SetParent(shape, false);
        counter = root->AddComponent<StepCounter>();
        anim = root->AddComponent<Animation>();
        // Off so that a test decides in which frame playing begins, since the frame counts and
        // times below are reckoned from the Play call.
        anim->playAutomatically = false;
        anim->cullingType = culling;
        for (auto clip : {Bob("loop", WrapMode::Loop), Bob("once", WrapMode::Once), Bob("clamp", WrapMode::ClampForever),
                          Rise("rise")})
            anim->AddClip(clip, clip->name());
    }
    // Returns the whole local position, not a single number: comparing two of these checks x and z
    // as well, and tests after the height alone write y().y.
    Vector3 y() const { return shape->localPosition(); }
};

// Supplies a world with one camera left where it was created, which kHidden and kInView are chosen
// against. Tests build their animals after the constructor has registered the classes.
class AnimationCullingTest : public WorldTest {
protected:
    AnimationCullingTest() {
        RegisterRenderClasses();
        RegisterAnimationClasses();
        ClassRegistry::Register<StepCounter>("AnimationCullingStepCounter");
        GameObject::Create("Camera")->AddComponent<Camera>();
    }
    void Frames(int n) { Step(n, kDt); }
    // Whether the shape's world pose changed over the next n frames.
    bool Moves(const Animal& a, int n = 3) {
        // This advances the world by n frames, so a call shifts the clip times that later lines
        // see. Comparing the version counter rather than a position also catches movement that
        // ends where it began.
        const uint64_t before = a.shape->worldVersion();
        Frames(n);
        return a.shape->worldVersion() != before;
    }
};

// The pose and versions are recorded after two frames, once culling has taken hold, and must be
// unchanged 150 frames later, while the state's time and the event count go on.
TEST_F(AnimationCullingTest, HiddenAnimationKeepsTimeAndEventsButLeavesTheTransforms) {
    Animal a("Animal", kHidden, AnimationCullingType::BasedOnRenderers);
    ASSERT_TRUE(a.anim->Play("loop"));
    Frames(2);  // the part goes through one render pass
    const Vector3 pos = a.shape->localPosition();
    const Quaternion rot = a.shape->localRotation();
    // The shape's own version would miss a write to another transform of the animal, so the root's
    // subtree and the part are watched as well.
    const uint64_t world = a.shape->worldVersion(), subtree = a.root->transform()->subtreeVersion();
    const uint64_t partWorld = a.part->transform()->worldVersion();
    const float t0 = a.anim->operator[]("loop").time();

    Frames(150);  // 2.5 s: past the loop's end
    EXPECT_EQ(a.shape->localPosition(), pos);
    EXPECT_EQ(a.shape->localRotation(), rot);
    EXPECT_EQ(a.shape->worldVersion(), world);
    EXPECT_EQ(a.root->transform()->subtreeVersion(), subtree);
    EXPECT_EQ(a.part->transform()->worldVersion(), partWorld);
    EXPECT_FALSE(a.part->GetComponent<MeshRenderer>()->isVisible());

    AnimationState& s = a.anim->operator[]("loop");
    // time() is not wrapped to the clip's length: after 152 frames it is about 2.53 s, although
    // the loop is only 2 s long.
    EXPECT_NEAR(s.time(), t0 + 150 * kDt, 1e-3f);
    EXPECT_TRUE(a.anim->isPlaying());
    EXPECT_TRUE(s.enabled());
    // At 2.53 s the first pass has fired its four events, and the second pass has reached its 0.5
    // s event, which makes five.
    EXPECT_EQ(a.counter->steps, 5) << "events at 0.5 .. 2.5 s fire while culled";
}

// Both animals start in the same frame and advance by the same steps, so their times agree and the
// poses can be compared exactly. The comparison is of local poses, so the roots may stand in
// different places.
TEST_F(AnimationCullingTest, FirstTickAfterBeingSeenWritesThePoseAtTheCurrentTime) {
    Animal culled("Culled", kHidden, AnimationCullingType::BasedOnRenderers);
    Animal twin("Twin", kHidden + Vector3(10, 0, 0), AnimationCullingType::AlwaysAnimate);
    culled.anim->Play("loop");
    twin.anim->Play("loop");
    Frames(50);
    // After 50 frames the twin is at about 0.83 s and y = 4.17, while the culled shape still has
    // the pose from its first frames.
    EXPECT_NE(culled.y(), twin.y());

    culled.root->transform()->SetPosition(kInView);
    Frames(1);  // the render pass of this frame sees it
    EXPECT_TRUE(culled.part->GetComponent<MeshRenderer>()->isVisible());
    // Visibility is settled in the render pass, after the animation's tick. The frame before this
    // one could only mark the part as visible, and this tick is the first to act on it.
    Frames(1);
    EXPECT_EQ(culled.y(), twin.y());
    EXPECT_EQ(culled.shape->localRotation(), twin.shape->localRotation());
    EXPECT_TRUE(Moves(culled)) << "seen: it animates every frame";
    EXPECT_EQ(culled.y(), twin.y());

    culled.root->transform()->SetPosition(kHidden);
    // The first of these ticks may still write, since the last render pass saw the part; that
    // frame's pass then finds it hidden and the second tick is culled.
    Frames(2);
    EXPECT_FALSE(Moves(culled)) << "out of view again";
}

// Reads the default from a fresh component, because the Animal constructor sets cullingType
// explicitly and would mask it.
TEST_F(AnimationCullingTest, AlwaysAnimateIsTheDefaultAndWritesOutOfView) {
    Animal a("Animal", kHidden, AnimationCullingType::AlwaysAnimate);
    EXPECT_EQ(Animation().cullingType, AnimationCullingType::AlwaysAnimate);
    a.anim->Play("loop");
    Frames(2);
    EXPECT_TRUE(Moves(a));
    EXPECT_NEAR(a.y().y, 5 * a.anim->operator[]("loop").time(), 1e-3f);
}

TEST_F(AnimationCullingTest, WithoutRenderersItIsNeverCulled) {
    Animal a("Animal", kHidden, AnimationCullingType::BasedOnRenderers);
    // Removes the animal's single renderer before the first frame. With no renderer left there is
    // nothing that could ever be seen, so BasedOnRenderers must not hold the pose back.
    DestroyImmediate(a.part);
    a.anim->Play("loop");
    Frames(2);
    EXPECT_TRUE(Moves(a));
    EXPECT_NEAR(a.y().y, 5 * a.anim->operator[]("loop").time(), 1e-3f);
}

// An explicit Sample call is not subject to culling. After 30 frames the time is 0.5 s, so the
// height must be 2.5 rather than the value from the first frames.
TEST_F(AnimationCullingTest, SampleWritesWhileCulled) {
    Animal a("Animal", kHidden, AnimationCullingType::BasedOnRenderers);
    a.anim->Play("loop");
    Frames(30);
    a.anim->Sample();
    EXPECT_NEAR(a.y().y, 5 * a.anim->operator[]("loop").time(), 1e-3f);
}

TEST_F(AnimationCullingTest, MaterialValuesStillFollowWhileCulled) {
    // A material may be shared with renderers in view; only transforms are left alone.
    Animal a("Animal", kHidden, AnimationCullingType::BasedOnRenderers);
    auto fade = AnimationClip::Create("fade");
    // The path is relative to the animated root, so it reaches the cube through Shape. Alpha falls
    // by 1 per second.
    fade->SetCurve("Shape/Part", "material._Color.a", AnimationCurve::Linear(0, 1, 1, 0));
    // A transform curve in the same clip shows that culling is decided per curve target and not
    // for the clip as a whole.
    fade->SetCurve("Shape", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 1));
    fade->wrapMode = WrapMode::ClampForever;
    a.anim->AddClip(fade, "fade");
    a.anim->Play("fade");
    // Lets culling take hold before the version is recorded, as the first tick still writes the
    // transforms.
    Frames(2);
    const uint64_t world = a.shape->worldVersion();
    Frames(30);
    // In all 32 frames have run, 2 before the snapshot and 30 after, so alpha is 1 - 32/60, about
    // 0.47.
    EXPECT_NEAR(a.part->GetComponent<MeshRenderer>()->material()->GetColor("_Color").a, 1 - 32 * kDt, 1e-3f);
    EXPECT_EQ(a.shape->worldVersion(), world);
}

// What stops a clip while it is culled, done to a culled animal and to its unculled twin:
// once seen again, the culled one shows the twin's pose.
struct EndCase {
    // Becomes part of the test's name, so it must be unique in the suite and made of characters
    // gtest accepts there.
    const char* name;
    // Played on both animals at the start; act then works on it, or on the whole component, at
    // 1.28 s.
    const char* clip;
    std::function<void(Animation&)> act;  // nullptr: the clip ends by itself
};

class AnimationCullingEndTest : public AnimationCullingTest, public ::testing::WithParamInterface<EndCase> {};

// The sequence is play, become culled, act, run on while hidden, then come into view. The twin
// goes through the same steps unculled and supplies the expected values, so the cases need no
// numbers of their own.
TEST_P(AnimationCullingEndTest, LeavesThePoseOfAnUnculledTwin) {
    const EndCase& c = GetParam();
    Animal culled("Culled", kHidden, AnimationCullingType::BasedOnRenderers);
    Animal twin("Twin", kHidden + Vector3(10, 0, 0), AnimationCullingType::AlwaysAnimate);
    for (Animal* a : {&culled, &twin}) a->anim->Play(c.clip);
    Frames(77);  // 1.28 s: culled since the second frame
    // Guards against an empty test: if the poses were already equal here, the comparison at the
    // end would prove nothing.
    EXPECT_NE(culled.y(), twin.y());
    if (c.act)
        for (Animal* a : {&culled, &twin}) c.act(*a->anim);
    // Two more seconds, still hidden: long enough for "once" to pass its end at 2 s and for the
    // 0.5 s cross-fade to finish out of sight.
    Frames(120);
    // Seen again: what still plays is written, what stopped shows what it left behind.
    culled.root->transform()->SetPosition(kInView);
    // One frame for the render pass to see the part and one for the animation to write whatever is
    // still playing.
    Frames(2);
    EXPECT_EQ(culled.anim->isPlaying(), twin.anim->isPlaying());
    EXPECT_EQ(culled.counter->steps, twin.counter->steps);
    EXPECT_EQ(culled.y(), twin.y());
    EXPECT_EQ(culled.shape->localRotation(), twin.shape->localRotation());
}

// For PlayAnotherClip, "clamp" stops at about 1.28 s with a pitch near 5.7 degrees. "rise" never
// writes the pitch, so the culled animal matches its twin only if that value was put in place.
INSTANTIATE_TEST_SUITE_P(
    Ends, AnimationCullingEndTest,
    ::testing::Values(EndCase{"OnceClipRunsOut", "once", nullptr},
                      EndCase{"Stop", "loop", [](Animation& a) { a.Stop(); }},
                      EndCase{"StopByName", "loop", [](Animation& a) { a.Stop("loop"); }},
                      EndCase{"StateSwitchedOff", "loop", [](Animation& a) { a["loop"].SetEnabled(false); }},
                      EndCase{"ClipRemoved", "loop", [](Animation& a) { a.RemoveClip("loop"); }},
                      EndCase{"PlayAnotherClip", "clamp", [](Animation& a) { a.Play("rise"); }},
                      EndCase{"CrossFadeToAnotherClip", "loop", [](Animation& a) { a.CrossFade("rise", 0.5f); }},
                      EndCase{"ComponentDisabled", "loop", [](Animation& a) { a.SetEnabled(false); }}),
    testing_support::ParamName());

// Changes to the renderers under the animation, made while it is culled.
struct RendererCase {
    const char* name;
    // Given the animal and an object in view outside it.
    std::function<void(Animal&, GameObject* outside)> change;
    // The expected state two frames after the change: true means that the shape must stand still.
    bool culledAfter;
};

class AnimationCullingRendererTest : public AnimationCullingTest,
                                     public ::testing::WithParamInterface<RendererCase> {};

TEST_P(AnimationCullingRendererTest, TheListFollowsTheHierarchy) {
    const RendererCase& c = GetParam();
    Animal a("Animal", kHidden, AnimationCullingType::BasedOnRenderers);
    // In view from the start but not a child of the animal, so it must not keep the animation
    // going; the ASSERT below depends on that.
    GameObject* outside = CreatePrimitive(PrimitiveType::Cube, Color::white(), "Outside");
    outside->transform()->SetPosition(kInView);
    a.anim->Play("loop");
    Frames(2);
    ASSERT_FALSE(Moves(a)) << "hidden at first";
    c.change(a, outside);
    // The first frame gives the render pass a chance to judge the changed set of renderers, and
    // the second lets the animation act on the result.
    Frames(2);
    EXPECT_EQ(Moves(a), !c.culledAfter);
}

// A part under the animal's root (which stays put; "Shape" swings what is under it about
// a pivot far away), placed in view.
GameObject* PartInView(Animal& a) {
    GameObject* seen = CreatePrimitive(PrimitiveType::Cube, Color::white(), "Seen");
    seen->transform()->SetParent(a.root->transform(), false);
    // Must follow the parenting. Set earlier, (0, 0, 20) would be kept as the local offset and the
    // part would end up 5000 below with the root.
    seen->transform()->SetPosition(kInView);
    return seen;
}

// The same, then the given change once it has been seen.
std::function<void(Animal&, GameObject*)> AfterSeen(std::function<void(GameObject* seen, Animal&)> change) {
    // The change is captured by value, because the returned function runs long after this call has
    // ended. The outside object is ignored.
    return [change](Animal& a, GameObject*) {
        GameObject* seen = PartInView(a);
        // Three frames let the part be seen and the animation resume, so the change that follows
        // has to take the animation from running back to culled.
        World::Current().StepFrames(3, kDt);
        change(seen, a);
    };
}

// HiddenRendererDisabled and EveryRendererDestroyed differ on purpose: a disabled renderer still
// belongs to the animation, which stays culled, while without any renderer culling does not apply.
// Reparenting passes true to keep the world position, so the object stays in view as it changes
// parents.
INSTANTIATE_TEST_SUITE_P(
    Renderers, AnimationCullingRendererTest,
    ::testing::Values(
        RendererCase{"NothingChanges", [](Animal&, GameObject*) {}, true},
        RendererCase{"PartAddedInView", [](Animal& a, GameObject*) { PartInView(a); }, false},
        RendererCase{"RendererAddedToAnObjectInView",
                     [](Animal& a, GameObject*) {
                         GameObject* g = GameObject::Create("Plain", a.root->transform());
                         // The object is a child and in place before it gets its mesh and
                         // renderer, so here it is an added component that has to be noticed.
                         g->transform()->SetPosition(kInView);
                         g->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::SharedMesh(PrimitiveType::Cube));
                         g->AddComponent<MeshRenderer>();
                     },
                     false},
        RendererCase{"ObjectInViewReparentedUnder",
                     [](Animal& a, GameObject* outside) { outside->transform()->SetParent(a.root->transform(), true); }, false},
        RendererCase{"SeenPartReparentedAway",
                     AfterSeen([](GameObject* seen, Animal&) { seen->transform()->SetParent(nullptr, true); }), true},
        RendererCase{"SeenPartDestroyed", AfterSeen([](GameObject* seen, Animal&) { DestroyImmediate(seen); }),
                     true},
        RendererCase{"SeenRendererDisabled",
                     AfterSeen([](GameObject* seen, Animal&) { seen->GetComponent<MeshRenderer>()->SetEnabled(false); }),
                     true},
        RendererCase{"SeenPartDeactivated", AfterSeen([](GameObject* seen, Animal&) { seen->SetActive(false); }),
                     true},
        RendererCase{"HiddenRendererDisabled",
                     [](Animal& a, GameObject*) { a.part->GetComponent<MeshRenderer>()->SetEnabled(false); }, true},
        RendererCase{"EveryRendererDestroyed", [](Animal& a, GameObject*) { DestroyImmediate(a.part); }, false},
        RendererCase{"SeenPartMovedOutOfView",
                     AfterSeen([](GameObject* seen, Animal&) { seen->transform()->SetPosition(kHidden); }), true}),
    testing_support::ParamName());

// A renderer that was just enabled has no verdict from a render pass yet, and until it has one the
// animation counts as seen. Waiting for the pass would show one frame with a stale pose.
TEST_F(AnimationCullingTest, ARendererSwitchedOnIsNotJudgedBeforeARenderPassSawIt) {
    Animal a("Animal", kHidden, AnimationCullingType::BasedOnRenderers);
    GameObject* seen = PartInView(a);
    auto* r = seen->GetComponent<MeshRenderer>();
    // Switched off before the first frame, so no render pass has drawn it and the animal starts
    // out culled by its hidden cube.
    r->SetEnabled(false);
    a.anim->Play("loop");
    Frames(3);
    const uint64_t before = a.shape->worldVersion();
    r->SetEnabled(true);  // drawn in this frame's render pass: this frame's pose is the one shown
    // A single frame, where the other tests allow two: the very next tick must write. Its time is
    // 4/60 s, so the height is about 0.33.
    Frames(1);
    EXPECT_NE(a.shape->worldVersion(), before);
    EXPECT_NEAR(a.y().y, 5 * a.anim->operator[]("loop").time(), 1e-3f);
}

}  // namespace
