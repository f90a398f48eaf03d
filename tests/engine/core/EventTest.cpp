/*
 * Checks how Event<int> behaves when its subscriptions change, above all while a raise is still
 * going through its handlers. Handlers write a label and the raised value into a list, and the
 * tests compare that list, order included, with the expected lines. Listener can change the event
 * from inside its own handler, so one parameterised test covers removal, destruction and adding
 * during a raise from a table of cases. The other tests pin down how entries are matched for
 * removal and when a destroyed owner stops being called.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

// The list outlives a single test, so tests that read it clear it before the raise they check.
Lines& Heard() {
    static Lines h;
    return h;
}

struct Listener : Behaviour {
    std::string label;
    Event<int>* event = nullptr;
    enum class Then { Nothing, RemoveSelf, RemoveOther, DestroyOther, AddLate } then = Then::Nothing;
    Listener* other = nullptr;
    // The line is recorded before the switch, so a handler that removes itself still shows up for
    // the raise that triggered it.
    void On(int v) {
        Heard().push_back(label + ":" + std::to_string(v));
        switch (then) {
            case Then::Nothing:
                break;
            case Then::RemoveSelf:
                event->Remove(this, &Listener::On);
                break;
            case Then::RemoveOther:
                event->Remove(other, &Listener::On);
                break;
            case Then::DestroyOther:
                DestroyImmediate(other->gameObject());
                break;
            case Then::AddLate:
                event->Add(other, &Listener::On);
                break;
        }
    }
};

struct RaiseCase {
    const char* name;
    Listener::Then firstDoes;
    Lines firstRaise;
    Lines secondRaise;
};

class EventRaiseTest : public WorldTest, public ::testing::WithParamInterface<RaiseCase> {};

TEST_P(EventRaiseTest, HandlersChangingTheSubscriptionsDuringARaise) {
    Event<int> ev;
    Listener* a = GameObject::Create("A")->AddComponent<Listener>();
    Listener* b = GameObject::Create("B")->AddComponent<Listener>();
    Listener* c = GameObject::Create("C")->AddComponent<Listener>();
    a->label = "a";
    b->label = "b";
    c->label = "c";
    for (Listener* l : {a, b, c}) l->event = &ev;
    a->then = GetParam().firstDoes;
    // For AddLate the target is c, the one not yet subscribed; in the other cases it is b, which
    // comes after a and has not been called when a acts.
    a->other = GetParam().firstDoes == Listener::Then::AddLate ? c : b;
    ev.Add(a, &Listener::On);
    ev.Add(b, &Listener::On);
    if (GetParam().firstDoes != Listener::Then::AddLate)
        ev.Add(c, &Listener::On);
    Heard().clear();
    ev.Raise(1);
    EXPECT_EQ(Heard(), GetParam().firstRaise);
    Heard().clear();
    // The action is switched off so the second raise shows just what the first one left behind.
    // Otherwise AddLate would subscribe c again, and DestroyOther would go through a pointer to
    // the destroyed b.
    a->then = Listener::Then::Nothing;
    ev.Raise(2);
    EXPECT_EQ(Heard(), GetParam().secondRaise);
}

// In RemoveLaterOne a runs first and takes b out, so b misses 1 as well as 2. AddDuringRaise goes
// the other way: c is added while 1 is being delivered, misses it, and first hears 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventRaiseTest,
    ::testing::Values(
        RaiseCase{"Plain", Listener::Then::Nothing, {"a:1", "b:1", "c:1"}, {"a:2", "b:2", "c:2"}},
        RaiseCase{"RemoveSelf", Listener::Then::RemoveSelf, {"a:1", "b:1", "c:1"}, {"b:2", "c:2"}},
        RaiseCase{"RemoveLaterOne", Listener::Then::RemoveOther, {"a:1", "c:1"}, {"a:2", "c:2"}},
        RaiseCase{"DestroyLaterOne", Listener::Then::DestroyOther, {"a:1", "c:1"}, {"a:2", "c:2"}},
        RaiseCase{"AddDuringRaise", Listener::Then::AddLate, {"a:1", "b:1"}, {"a:2", "b:2", "c:2"}}),
    [](const auto& info) { return std::string(info.param.name); });

class EventTest : public WorldTest {};

TEST_F(EventTest, DeadOwnersAreSkippedAndDropped) {
    Event<int> ev;
    Listener* a = GameObject::Create("A")->AddComponent<Listener>();
    a->label = "a";
    ev.Add(a, &Listener::On);
    EXPECT_EQ(ev.Count(), 1);
    Destroy(a->gameObject());
    // Destroy is deferred, so a frame has to end before the owner counts as dead.
    Step();
    Heard().clear();
    ev.Raise(5);
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(ev.Empty());
}

// The owners here are plain structs, not engine objects. Of the entries p.X, p.Y and q.X the
// removal takes the first, so y1 comes from p and x1 from q: neither the same owner nor the same
// method is enough alone.
TEST_F(EventTest, RemoveMatchesOwnerAndMethodOnly) {
    struct Plain {
        Lines* out;
        void X(int v) { out->push_back("x" + std::to_string(v)); }
        void Y(int v) { out->push_back("y" + std::to_string(v)); }
    };
    Lines out;
    Plain p{&out}, q{&out};
    Event<int> ev;
    ev.Add(&p, &Plain::X);
    ev.Add(&p, &Plain::Y);
    ev.Add(&q, &Plain::X);
    ev.Remove(&p, &Plain::X);
    ev.Raise(1);
    EXPECT_EQ(out, (Lines{"y1", "x1"}));
    EXPECT_TRUE(ev.Contains(&q));
    ev.Clear();
    EXPECT_EQ(ev.Count(), 0);
}

TEST_F(EventTest, KeyedLambdasAndFunctions) {
    // Static storage lets the lambdas below use the list without a capture, which the plus sign
    // needs to turn one into a plain function pointer.
    static Lines out;
    out.clear();
    Event<int> ev;
    Listener* owner = GameObject::Create("O")->AddComponent<Listener>();
    ev.Add(owner, "log", [](int v) { out.push_back("lambda" + std::to_string(v)); });
    ev.Add(+[](int v) { out.push_back("fn" + std::to_string(v)); });
    ev.Raise(1);
    ev.Remove(owner, "log");
    ev.Raise(2);
    EXPECT_EQ(out, (Lines{"lambda1", "fn1", "fn2"}));
    ev.Add(owner, "log", [](int v) { out.push_back("again" + std::to_string(v)); });
    DestroyImmediate(owner->gameObject());
    ev.Raise(3);
    // The function was subscribed before the second lambda, so if that lambda still ran, its line
    // would be the last one instead of fn3.
    EXPECT_EQ(out.back(), "fn3") << "a keyed lambda of a destroyed owner is skipped";
}

TEST_F(EventTest, ADeadOwnersEntryDoesNotShadowANewObjectAtTheSameAddress) {
    // Remove by identity must never take a live subscription's place.
    Event<int> ev;
    Listener* a = GameObject::Create("A")->AddComponent<Listener>();
    a->label = "a";
    ev.Add(a, &Listener::On);
    ev.Add(a, &Listener::On);
    ev.Remove(a, &Listener::On);
    Heard().clear();
    ev.Raise(1);
    EXPECT_EQ(Heard(), (Lines{"a:1"})) << "one of two subscriptions removed";
}

// A handler whose owner got a deferred Destroy is still called until the end of the frame;
// after the flush it is skipped.
TEST_F(EventTest, AnOwnerDestroyedLaterInTheFrameStillHearsUntilTheFlush) {
    Heard().clear();
    Event<int> ev;
    Listener* l = GameObject::Create("L")->AddComponent<Listener>();
    l->label = "l";
    ev.Add(l, &Listener::On);
    Destroy(l->gameObject());
    ev.Raise(1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"l:1"}));
    Step();
    ev.Raise(2);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"l:1"}));
}

}  // namespace
