/*
 * Checks messages sent by name to the components of an object or of a whole tree, and the class
 * registry and Value type they rely on. Registered classes map names to methods, and their
 * handlers write to a shared journal that shows who was reached and in what order. Receivers can
 * destroy or add components and objects while a message is being delivered; tables of such cases
 * state both who must still hear it and what must be left after the frame.
 */
#include <gtest/gtest.h>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/Probe.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;
using probe::Journal;
using probe::Probe;
using Lines = std::vector<std::string>;

namespace {

class Base : public Behaviour {
public:
    std::string label;
    // Writes Base into the line even when it runs on a Derived, so the journal tells which class
    // supplied the handler.
    void OnTouch(const Value& v) { Journal().push_back(label + ".Base.OnTouch:" + v.AsString()); }
    void Reset() { Journal().push_back(label + ".Base.Reset"); }
    static void describe(ClassBuilder<Base>& b) {
        b.Handler("OnTouch", &Base::OnTouch).Handler("Reset", &Base::Reset);
    }
};

class Derived : public Base {
public:
    void MyReset() { Journal().push_back(label + ".Derived.Reset"); }
    // The replacement works through the registered name: MyReset takes over "Reset" although the
    // C++ names differ and nothing is virtual. OnTouch is not listed, so it is still found in
    // Base.
    static void describe(ClassBuilder<Derived>& b) { b.Handler("Reset", &Derived::MyReset); }
};

// What a receiver does when it gets "Hit".
enum class Action {
    None,
    DestroyImmediateSelf,
    DestroyImmediateNext,
    DestroySelf,
    DestroyObject,
    AddComponent
};

class Receiver : public Behaviour {
public:
    std::string label;
    Action action = Action::None;
    Ref<Component> next;
    void Hit() {
        // The line is written before the switch because the action may destroy this component, and
        // nothing after the switch reads a member.
        Journal().push_back(label + ".Hit");
        switch (action) {
            case Action::None:
                break;
            case Action::DestroyImmediateSelf:
                DestroyImmediate(this);
                break;
            case Action::DestroyImmediateNext:
                // Destroys the next component only, not the object it sits on. The object counts
                // in the broadcast test depend on that.
                DestroyImmediate(next.Get());
                break;
            case Action::DestroySelf:
                Destroy(this);
                break;
            case Action::DestroyObject:
                // Takes the whole object at once, with its other receivers and its children.
                DestroyImmediate(gameObject());
                break;
            case Action::AddComponent:
                // The new receiver keeps the action None, so it would log added.Hit if the running
                // send reached it, and nothing more.
                gameObject()->AddComponent<Receiver>()->label = "added";
                break;
        }
    }
    static void describe(ClassBuilder<Receiver>& b) { b.Handler("Hit", &Receiver::Hit); }
};

class MessageTest : public WorldTest {
protected:
    MessageTest() {
        Journal().clear();
        probe::Register();
        ClassRegistry::Register<Base>("Base");
        // Naming Base as the parent is what gives Derived the inherited handlers and makes
        // IsA("Base") hold.
        ClassRegistry::Register<Derived, Base>("Derived");
        ClassRegistry::Register<Receiver>("Receiver");
    }
};

TEST_F(MessageTest, ReachesEveryComponentWithTheHandlerDisabledOnesToo) {
    GameObject* go = GameObject::Create("A");
    Probe* a = go->AddComponent<Probe>("a");
    go->AddComponent<Probe>("b");
    // Disabling stops the updates of a component but not its messages, so a still answers, and
    // ahead of b because it was added first.
    a->SetEnabled(false);
    Journal().clear();
    EXPECT_TRUE(go->SendMessage("PingWith", 7));
    EXPECT_EQ(Journal(), (Lines{"a.PingWith:7", "b.PingWith:7"}));
    EXPECT_FALSE(go->SendMessage("Nobody"));
    EXPECT_EQ(Debug::Count(LogType::Error), 0) << "no receiver is not an error by default";
}

TEST_F(MessageTest, RequiredReceiverMissingLogsAnError) {
    GameObject* go = GameObject::Create("A");
    // The third argument demands a receiver and turns a missing one into a logged error. The empty
    // braces stand for a message without a value.
    go->SendMessage("OnNothing", {}, true);
    EXPECT_TRUE(Debug::Contains("SendMessage OnNothing has no receiver!"));
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
}

TEST_F(MessageTest, HandlersAreFoundThroughBasesAndOverriddenByName) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Derived>()->label = "d";
    go->AddComponent<Base>()->label = "b";
    go->SendMessage("OnTouch", "x");
    go->SendMessage("Reset");
    // Components answer in the order they were added. For d, Reset runs the Derived handler alone,
    // without Base's as well.
    EXPECT_EQ(Journal(), (Lines{"d.Base.OnTouch:x", "b.Base.OnTouch:x", "d.Derived.Reset", "b.Base.Reset"}));
    const ClassInfo* info = ClassRegistry::FindByName("Derived");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsA("Base"));
    EXPECT_FALSE(ClassRegistry::FindByName("Base")->IsA("Derived"));
}

struct DispatchCase {
    const char* name;
    std::vector<Action> actions;  // one receiver each, in order; "next" is the following one
    Lines expected;
    int survivors;  // Receivers left after the frame
};

class DispatchTest : public MessageTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(DispatchTest, ReceiversThatDestroyOrAddDuringSendMessage) {
    const DispatchCase& c = GetParam();
    // Held as a Ref because one case destroys the object during the send; the check after the
    // frame then reads it as gone and counts 0.
    Ref<GameObject> go = GameObject::Create("A");
    std::vector<Receiver*> rs;
    for (size_t i = 0; i < c.actions.size(); ++i) {
        Receiver* r = go->AddComponent<Receiver>();
        r->label = "r" + std::to_string(i);
        r->action = c.actions[i];
        rs.push_back(r);
    }
    // The last receiver has no next, and none of the cases gives it the action that would need
    // one.
    for (size_t i = 0; i + 1 < rs.size(); ++i) rs[i]->next = rs[i + 1];
    go->SendMessage("Hit");
    EXPECT_EQ(Journal(), c.expected);
    // A deferred destroy is carried out in this frame, so the survivors are counted after it. In
    // DeferredDestroyStillReceives r0 hears the message and is gone by now, leaving 1.
    Step();
    EXPECT_EQ(go ? static_cast<int>(go->GetComponents<Receiver>().size()) : 0, c.survivors);
}

// In DestroyImmediateNextIsSkipped r0 destroys r1 before its turn, so r2 is the next to hear and 3
// - 1 = 2 remain. In AddedComponentIsNotInThisSend the new receiver misses the running message but
// counts afterwards, 2 + 1 = 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, DispatchTest,
    ::testing::Values(
        DispatchCase{
            "DestroyImmediateSelf", {Action::DestroyImmediateSelf, Action::None}, {"r0.Hit", "r1.Hit"}, 1},
        DispatchCase{"DestroyImmediateNextIsSkipped",
                     {Action::DestroyImmediateNext, Action::None, Action::None},
                     {"r0.Hit", "r2.Hit"},
                     2},
        DispatchCase{
            "DeferredDestroyStillReceives", {Action::DestroySelf, Action::None}, {"r0.Hit", "r1.Hit"}, 1},
        DispatchCase{"DestroyWholeObject", {Action::DestroyObject, Action::None}, {"r0.Hit"}, 0},
        DispatchCase{
            "AddedComponentIsNotInThisSend", {Action::AddComponent, Action::None}, {"r0.Hit", "r1.Hit"}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageTest, BroadcastReachesActiveDescendants) {
    GameObject* root = GameObject::Create("Root");
    GameObject* on = GameObject::Create("On", root->transform());
    GameObject* off = GameObject::Create("Off", root->transform());
    root->AddComponent<Probe>("root");
    on->AddComponent<Probe>("on");
    off->AddComponent<Probe>("off");
    off->SetActive(false);
    Journal().clear();
    root->BroadcastMessage("Ping");
    // The root hears first, then the active child. Off has the handler too, but its object is
    // inactive and is passed over.
    EXPECT_EQ(Journal(), (Lines{"root.Ping", "on.Ping"}));
}

TEST_F(MessageTest, AddComponentByRegisteredName) {
    GameObject* go = GameObject::Create("A");
    Component* c = go->AddComponent("Probe");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c, go->GetComponent<Probe>());
    // Created by name, the Probe has no label passed in and uses p.
    EXPECT_EQ(Journal(), (Lines{"p.Awake", "p.OnEnable"}));
    EXPECT_EQ(go->AddComponent("NoSuchThing"), nullptr);
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
}

TEST_F(MessageTest, RegisteringAgainReplacesTheHandlers) {
    // The fixture has already registered this class. One r.Hit in the journal shows that the
    // handlers were replaced, not added a second time.
    ClassRegistry::Register<Receiver>("Receiver");
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Receiver>()->label = "r";
    go->SendMessage("Hit");
    EXPECT_EQ(Journal(), (Lines{"r.Hit"}));
}

TEST_F(MessageTest, ValueReadsWithFallbacks) {
    GameObject* go = GameObject::Create("A");
    Value none;
    Value i(3), f(2.5f), s("text"), o(go);
    EXPECT_TRUE(none.IsNone());
    EXPECT_EQ(i.AsFloat(), 3.0f) << "ints read as floats";
    // The argument is the fallback, returned when the stored type does not fit; 2.5 is not cut
    // down to 2.
    EXPECT_EQ(f.AsInt(9), 9) << "floats do not read as ints";
    EXPECT_EQ(s.AsString(), "text");
    EXPECT_EQ(o.As<GameObject>(), go);
    DestroyImmediate(go);
    // The Value does not keep the object alive, so a handler that stores one has to expect null
    // later.
    EXPECT_EQ(o.AsObject(), nullptr) << "a destroyed object reads as none";
    struct Touch {
        int finger;
    };
    auto rec = std::make_shared<Touch>(Touch{2});
    Value r = Value::FromRecord(rec);
    EXPECT_EQ(r.AsRecord<Touch>().get(), rec.get()) << "one record shared by every message";
    // A record is handed out only under the type it was stored with; asking for another gives null
    // rather than a reinterpreted pointer.
    EXPECT_EQ(r.AsRecord<int>(), nullptr);
}

// Kept as it is: a message reaches every component of the object, also one whose Awake
// never ran because the object was never active.
TEST_F(MessageTest, AMessageToAnInactiveObjectReachesComponentsThatNeverWoke) {
    GameObject* go = GameObject::Create("Asleep");
    // Must come before AddComponent, which would otherwise wake the probe at once.
    go->SetActive(false);
    go->AddComponent<Probe>("p");
    Journal().clear();
    EXPECT_TRUE(go->SendMessage("Ping"));
    EXPECT_EQ(Journal(), (Lines{"p.Ping"}));
}

// Members of a broadcast tree that destroy each other at once: the dead hear nothing
// more, every live member hears once, and nothing is read after it is freed.
TEST_F(MessageTest, BroadcastToATreeWhoseMembersDestroyEachOther) {
    struct Case {
        const char* name;
        std::vector<Action> actions;  // Root, A, B, C: one receiver each, `next` is the next member's
        Lines expected;
        int objectsLeft;
    };
    // EachDestroysTheNext removes just A's receiver, so A stays silent while its object remains
    // and 4 are left. AChildDestroysItsObject removes the object A after it has heard, leaving 3.
    // In the deferred case Root and A lose their receivers at the end of the frame, yet both hear
    // and the 4 objects stay.
    const Case cases[] = {
        {"EachDestroysTheNext", {Action::DestroyImmediateNext, Action::None, Action::None, Action::None},
         {"Root.Hit", "B.Hit", "C.Hit"}, 4},
        {"AChildDestroysItsObject", {Action::None, Action::DestroyObject, Action::None, Action::None},
         {"Root.Hit", "A.Hit", "B.Hit", "C.Hit"}, 3},
        {"TheRootDestroysTheTree", {Action::DestroyObject, Action::None, Action::None, Action::None},
         {"Root.Hit"}, 0},
        {"DeferredDestroysStillHear", {Action::DestroySelf, Action::DestroySelf, Action::None, Action::None},
         {"Root.Hit", "A.Hit", "B.Hit", "C.Hit"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        GameObject* root = GameObject::Create("Root");
        std::vector<GameObject*> members{root};
        // A, B and C are siblings under Root rather than a chain, so destroying A leaves B and C
        // in place.
        for (const char* n : {"A", "B", "C"}) members.push_back(GameObject::Create(n, root->transform()));
        std::vector<Receiver*> rs;
        for (size_t i = 0; i < members.size(); ++i) {
            Receiver* r = members[i]->AddComponent<Receiver>();
            r->label = members[i]->name();
            r->action = c.actions[i];
            rs.push_back(r);
        }
        for (size_t i = 0; i + 1 < rs.size(); ++i) rs[i]->next = rs[i + 1];
        // The raw root pointer may be dead after the broadcast, so the cleanup below asks this Ref
        // instead.
        Ref<GameObject> rootRef(root);
        root->BroadcastMessage("Hit");
        EXPECT_EQ(Journal(), c.expected);
        Step();
        EXPECT_EQ(world.ObjectCount(), c.objectsLeft);
        // The object count covers the whole world, which the cases share. A tree left standing
        // would be added to the count of the next case.
        if (GameObject* r = rootRef.Get())
            DestroyImmediate(r);
    }
}

}  // namespace
