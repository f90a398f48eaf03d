// The frame passes walk per-callback lists of enabled components. Whatever a callback
// does to the others (enable, disable, destroy, deactivate, create), the calls must be
// the ones a walk over every component in creation order would make.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldImpl.h"

namespace engine {
namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Notes "<label>.<F|U|L>" and runs its armed action once in that callback.
class Actor : public Behaviour {
public:
    std::string label;
    std::function<void()> onFixed, onUpdate, onLate;
    void FixedUpdate() override { Run("F", onFixed); }
    void Update() override { Run("U", onUpdate); }
    void LateUpdate() override { Run("L", onLate); }

private:
    void Run(const char* what, std::function<void()>& action) {
        Calls().push_back(label + "." + what);
        if (auto f = std::exchange(action, nullptr))
            f();
    }
};

class LateOnly : public Behaviour {
public:
    void LateUpdate() override { Calls().push_back("late-only.L"); }
};

class Quiet : public Behaviour {
public:
    void Start() override {}
};

struct Cast {
    Actor* a;
    Actor* b;
    Actor* c;
};

Actor* MakeActor(const std::string& label) {
    auto* actor = GameObject::Create(label)->AddComponent<Actor>();
    actor->label = label;
    return actor;
}

struct PassCase {
    const char* name;
    char callback;  // which calls the expectation lists: F, U or L
    // Arms the actions on the three actors (created A, B, C); runs before the two frames.
    std::function<void(Cast&)> arm;
    const char* expected;  // two frames, " | " between them
};

// Frame by frame, the calls of one kind.
std::string Record(char callback, World& world, int frames) {
    std::string out;
    for (int f = 0; f < frames; ++f) {
        Calls().clear();
        world.Step(0.02f);
        if (f)
            out += " | ";
        std::string frame;
        for (const auto& call : Calls())
            if (call.back() == callback)
                frame += (frame.empty() ? "" : " ") + call.substr(0, call.size() - 2);
        out += frame;
    }
    return out;
}

class CallbackPassTest : public ::testing::TestWithParam<PassCase> {};

TEST_P(CallbackPassTest, CallsMatchACreationOrderWalk) {
    World world;
    Cast cast{MakeActor("A"), MakeActor("B"), MakeActor("C")};
    world.Step(0.02f);  // Awake, Start, a first frame
    GetParam().arm(cast);
    EXPECT_EQ(Record(GetParam().callback, world, 2), GetParam().expected);
}

const PassCase kPassCases[] = {
    {"Steady", 'U', [](Cast&) {}, "A B C | A B C"},
    {"DisableLaterInUpdate", 'U', [](Cast& k) { k.a->onUpdate = [&k] { k.b->SetEnabled(false); }; }, "A C | A C"},
    {"DisableEarlierInUpdate", 'U', [](Cast& k) { k.c->onUpdate = [&k] { k.a->SetEnabled(false); }; },
     "A B C | B C"},
    {"DisableSelfInUpdate", 'U', [](Cast& k) { k.b->onUpdate = [&k] { k.b->SetEnabled(false); }; }, "A B C | A C"},
    {"DestroyImmediateLater", 'U', [](Cast& k) { k.a->onUpdate = [&k] { DestroyImmediate(k.b); }; }, "A C | A C"},
    {"DestroyImmediateObjectLater", 'U',
     [](Cast& k) { k.a->onUpdate = [&k] { DestroyImmediate(k.b->gameObject()); }; }, "A C | A C"},
    // A deferred destroy lets the component finish the frame; it is gone after the flush.
    {"DeferredDestroyLater", 'U', [](Cast& k) { k.a->onUpdate = [&k] { Destroy(k.b); }; }, "A B C | A C"},
    {"DeactivateLaterObject", 'U', [](Cast& k) { k.a->onUpdate = [&k] { k.c->gameObject()->SetActive(false); }; },
     "A B | A B"},
    // Enabled again ahead of the pass: reached in this pass, as before.
    {"ReenableLaterInSamePass", 'U',
     [](Cast& k) {
         k.b->SetEnabled(false);
         k.a->onUpdate = [&k] { k.b->SetEnabled(true); };
     },
     "A B C | A B C"},
    // Enabled again behind the pass: waits for the next frame.
    {"ReenableEarlierInSamePass", 'U',
     [](Cast& k) {
         k.a->SetEnabled(false);
         k.c->onUpdate = [&k] { k.a->SetEnabled(true); };
     },
     "B C | A B C"},
    {"DisableAndReenableLater", 'U',
     [](Cast& k) {
         k.a->onUpdate = [&k] {
             k.b->SetEnabled(false);
             k.b->SetEnabled(true);
         };
     },
     "A B C | A B C"},
    {"DisableAndReenableEarlier", 'U',
     [](Cast& k) {
         k.c->onUpdate = [&k] {
             k.a->SetEnabled(false);
             k.a->SetEnabled(true);
         };
     },
     "A B C | A B C"},
    {"ReactivateObjectLater", 'U',
     [](Cast& k) {
         k.c->gameObject()->SetActive(false);
         k.a->onUpdate = [&k] { k.c->gameObject()->SetActive(true); };
     },
     "A B C | A B C"},
    // Created during Update: Start and its first Update come next frame.
    {"CreatedDuringUpdate", 'U', [](Cast& k) { k.a->onUpdate = [] { MakeActor("N"); }; }, "A B C | A B C N"},
    {"CreatedDuringFixedUpdate", 'F', [](Cast& k) { k.b->onFixed = [] { MakeActor("N"); }; }, "A B C | A B C N"},
    // Disabled in Update: its LateUpdate of the same frame is skipped too.
    {"DisableInUpdateSkipsLate", 'L', [](Cast& k) { k.c->onUpdate = [&k] { k.a->SetEnabled(false); }; },
     "B C | B C"},
    {"DisableInLateUpdate", 'L', [](Cast& k) { k.a->onLate = [&k] { k.c->SetEnabled(false); }; }, "A B | A B"},
    {"DisableInFixedUpdate", 'F', [](Cast& k) { k.b->onFixed = [&k] { k.c->SetEnabled(false); }; }, "A B | A B"},
    {"DestroyImmediateInFixedUpdate", 'F', [](Cast& k) { k.c->onFixed = [&k] { DestroyImmediate(k.a); }; },
     "A B C | B C"},
    {"EnabledBeforeFrameInAnyOrder", 'U',
     [](Cast& k) {
         for (Actor* x : {k.a, k.b, k.c}) x->SetEnabled(false);
         for (Actor* x : {k.c, k.a, k.b}) x->SetEnabled(true);
     },
     "A B C | A B C"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CallbackPassTest, ::testing::ValuesIn(kPassCases),
                         [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

TEST(CallbackListTest, ListsHoldOnlyEnabledComponentsWithTheCallback) {
    World world;
    World::Impl& w = world.impl();
    GameObject* go = GameObject::Create("Mixed");
    auto* actor = go->AddComponent<Actor>();
    auto* late = go->AddComponent<LateOnly>();
    auto* quiet = go->AddComponent<Quiet>();
    world.Step(0.02f);
    EXPECT_EQ(w.updateList.Items(), (std::vector<Component*>{actor}));
    EXPECT_EQ(w.lateUpdateList.Items(), (std::vector<Component*>{actor, late}));
    EXPECT_EQ(w.fixedUpdateList.Items(), (std::vector<Component*>{actor}));
    (void)quiet;

    late->SetEnabled(false);
    EXPECT_EQ(w.lateUpdateList.Items(), (std::vector<Component*>{actor}));
    go->SetActive(false);
    EXPECT_EQ(w.updateList.Count() + w.lateUpdateList.Count() + w.fixedUpdateList.Count(), 0u);
    go->SetActive(true);
    EXPECT_EQ(w.lateUpdateList.Items(), (std::vector<Component*>{actor}));
    late->SetEnabled(true);
    EXPECT_EQ(w.lateUpdateList.Items(), (std::vector<Component*>{actor, late}));

    Destroy(go);
    world.Step(0.02f);
    EXPECT_EQ(w.updateList.Count() + w.lateUpdateList.Count() + w.fixedUpdateList.Count(), 0u);
}

TEST(CallbackListTest, InheritedOverridesCount) {
    struct Base : Behaviour {
        void Update() override {}
    };
    struct Derived : Base {};
    struct Sensor : Behaviour {
        void OnTriggerEnter(Collider*) override {}
        void OnCollisionStay(const Collision&) override {}
    };
    EXPECT_EQ(detail::FrameCallbacksOf<Derived>(), detail::kCallUpdate);
    EXPECT_EQ(detail::FrameCallbacksOf<Sensor>(), detail::kCallTriggerEnter | detail::kCallCollisionStay);
    EXPECT_EQ(detail::FrameCallbacksOf<Quiet>(), 0);
    EXPECT_EQ(detail::FrameCallbacksOf<Actor>(),
              detail::kCallUpdate | detail::kCallLateUpdate | detail::kCallFixedUpdate);
}

TEST(CallbackListTest, InactiveAtCreationJoinsOnActivation) {
    World world;
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    Actor* child = MakeActor("Child");
    child->transform()->SetParent(parent->transform(), false);
    Actor* root = MakeActor("Root");
    Calls().clear();
    world.Step(0.02f);
    EXPECT_EQ(Record('U', world, 1), "Root");
    parent->SetActive(true);
    EXPECT_EQ(Record('U', world, 1), "Child Root");  // creation order, not activation order
    (void)root;
}

}  // namespace
}  // namespace engine
