/*
 * Checks who hears a dispatched message, in what order and with what argument, also when the
 * listener list changes during the dispatch. Each probe writes its name and the message to a
 * shared journal, so comparing the lines checks receivers and order together. Taking the journal
 * empties it, which separates one dispatch from the next. Probes are kept by name in references
 * that become empty when their object is destroyed.
 */
#include "toolkit/DispatchingBehaviour.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tests/testing/WorldFixture.h"
#include "tests/toolkit/input/ToolkitProbe.h"
#include "toolkit/input/ToolkitInputClasses.h"

using namespace engine;
using toolkit_test::MakeProbeObject;
using toolkit_test::Probe;
using toolkit_test::TakeJournal;
using Lines = std::vector<std::string>;

namespace {

class DispatchingBehaviourTest : public WorldTest {
protected:
    DispatchingBehaviourTest() {
        RegisterToolkitInputClasses();
        toolkit_test::RegisterProbe();
        TakeJournal();
        dispatcher = GameObject::Create("Dispatcher")->AddComponent<DispatchingBehaviour>();
    }
    // Probes named A, B, C... on their own objects.
    Probe* Listener(const std::string& name) {
        // Looking up a new name adds an empty reference, and a destroyed probe also reads as null.
        // In both cases a new probe is made, so asking for a destroyed name gives an object that
        // is not in the listener list.
        if (Probe* p = probes[name].Get())
            return p;
        Probe* made = MakeProbeObject(name);
        probes[name] = made;
        return made;
    }

    DispatchingBehaviour* dispatcher = nullptr;
    std::map<std::string, Ref<Probe>> probes;
};

// Adding a listener again moves its one entry to the end. A, B, C, B leaves A, C, B, which is
// heard from the back as B, C, A.
TEST_F(DispatchingBehaviourTest, NewestListenerHearsFirstAndReAddingMovesToNewest) {
    struct Case {
        std::vector<std::string> adds;
        Lines heard;
    } cases[] = {
        {{"A", "B"}, {"B:Ping", "A:Ping"}},
        {{"A", "B", "A"}, {"A:Ping", "B:Ping"}},
        {{"A", "B", "C", "B"}, {"B:Ping", "C:Ping", "A:Ping"}},
        {{"A", "A", "A"}, {"A:Ping"}},
    };
    for (const Case& c : cases) {
        // The probes are reused between cases, so the list must be emptied or earlier entries
        // would change the order.
        dispatcher->listeners.clear();
        for (const auto& name : c.adds) dispatcher->AddEventListener(Listener(name)->gameObject());
        dispatcher->DispatchMessage("Ping");
        EXPECT_EQ(TakeJournal(), c.heard) << "adds " << c.adds.size();
    }
}

TEST_F(DispatchingBehaviourTest, RemovedListenerHearsNothing) {
    for (auto name : {"A", "B", "C"}) dispatcher->AddEventListener(Listener(name)->gameObject());
    dispatcher->RemoveEventListener(Listener("B")->gameObject());
    dispatcher->RemoveEventListener(Listener("Unknown")->gameObject());  // not listed: no effect
    dispatcher->DispatchMessage("Ping");
    EXPECT_EQ(TakeJournal(), (Lines{"C:Ping", "A:Ping"}));
}

TEST_F(DispatchingBehaviourTest, ParameterIsPassedAndNoneMeansNoArgument) {
    Probe* a = Listener("A");
    dispatcher->AddEventListener(a->gameObject());
    dispatcher->DispatchMessage("Ping", 7);
    dispatcher->DispatchMessage("Ping");
    ASSERT_EQ(a->received.size(), 2u);
    // The arguments are read from the probe, since the journal lines hold just the name and the
    // message.
    EXPECT_EQ(a->received[0].second.AsInt(), 7);
    EXPECT_TRUE(a->received[1].second.IsNone());
}

TEST_F(DispatchingBehaviourTest, DestroyedListenerIsDroppedAndOthersHearOnce) {
    for (auto name : {"A", "B", "C"}) dispatcher->AddEventListener(Listener(name)->gameObject());
    Destroy(Listener("B")->gameObject());
    Step();  // the destroy flush
    dispatcher->DispatchMessage("Ping");
    EXPECT_EQ(TakeJournal(), (Lines{"C:Ping", "A:Ping"}));
    // The size is checked after the dispatch: the dead entry has to leave the list and not merely
    // be skipped.
    EXPECT_EQ(dispatcher->listeners.size(), 2u);
}

TEST_F(DispatchingBehaviourTest, NoneListenerIsDropped) {
    dispatcher->AddEventListener(Listener("A")->gameObject());
    dispatcher->AddEventListener(nullptr);
    dispatcher->DispatchMessage("Ping");
    EXPECT_EQ(TakeJournal(), (Lines{"A:Ping"}));
    // A null listener can be added without failing, but it must be gone from the list after a
    // dispatch.
    EXPECT_EQ(dispatcher->listeners.size(), 1u);
}

// Listeners A, B, C (C newest, heard first); C acts when it hears the first Ping.
TEST_F(DispatchingBehaviourTest, ListenersChangedDuringDispatch) {
    enum class Act { RemoveA, AddD, DestroyImmediateB, DestroyDispatcher, ReAddA };
    struct Case {
        Act act;
        Lines first;
        Lines second;  // a later dispatch, when the dispatcher still exists
    } cases[] = {
        {Act::RemoveA, {"C:Ping", "B:Ping"}, {"C:Ping", "B:Ping"}},
        {Act::AddD, {"C:Ping", "B:Ping", "A:Ping"}, {"D:Ping", "C:Ping", "B:Ping", "A:Ping"}},
        {Act::DestroyImmediateB, {"C:Ping", "A:Ping"}, {"C:Ping", "A:Ping"}},
        {Act::DestroyDispatcher, {"C:Ping"}, {}},
        // A moves to the newest place; it still hears this dispatch once.
        {Act::ReAddA, {"C:Ping", "B:Ping", "A:Ping"}, {"A:Ping", "C:Ping", "B:Ping"}},
    };
    for (const Case& c : cases) {
        // Forgetting the old references makes Listener create fresh probes, without hooks from the
        // case before.
        probes.clear();
        // Each case needs its own dispatcher, because one of them destroys it.
        dispatcher = GameObject::Create("Dispatcher")->AddComponent<DispatchingBehaviour>();
        for (auto name : {"A", "B", "C"}) dispatcher->AddEventListener(Listener(name)->gameObject());
        // The raw pointer would dangle after the case that destroys the dispatcher; this reference
        // can be tested afterwards.
        Ref<DispatchingBehaviour> d(dispatcher);
        bool acted = false;
        Listener("C")->hook = [&, act = c.act](Probe&, const std::string&, const Value&) {
            // The hook runs on each message C hears, so this flag keeps the second dispatch from
            // acting again and lets it show the list as the first one left it.
            if (acted)
                return;
            acted = true;
            switch (act) {
                case Act::RemoveA:
                    d->RemoveEventListener(Listener("A")->gameObject());
                    break;
                case Act::AddD:
                    // D joins while the dispatch is running and is not heard until the next one,
                    // where it comes first as the newest.
                    d->AddEventListener(Listener("D")->gameObject());
                    break;
                case Act::DestroyImmediateB:
                    // B is next in line when it dies, so the dispatch must check each listener
                    // just before sending and go on to A.
                    DestroyImmediate(Listener("B")->gameObject());
                    break;
                case Act::DestroyDispatcher:
                    // The dispatcher dies inside its own DispatchMessage. B and A hear nothing, so
                    // the loop has to notice this when the hook returns and stop.
                    DestroyImmediate(d->gameObject());
                    break;
                case Act::ReAddA:
                    // The list goes from A, B, C to B, C, A while C is being served, yet A must be
                    // heard neither twice nor left out.
                    d->AddEventListener(Listener("A")->gameObject());
                    break;
            }
        };
        d->DispatchMessage("Ping");
        EXPECT_EQ(TakeJournal(), c.first) << static_cast<int>(c.act);
        if (d)
            d->DispatchMessage("Ping");
        // Without a dispatcher nothing was sent, so the journal is empty and matches the empty
        // list of that case.
        EXPECT_EQ(TakeJournal(), c.second) << static_cast<int>(c.act);
        // The survivors are destroyed at once, so the next case starts without objects left from
        // this one.
        for (auto& [name, p] : probes)
            if (p)
                DestroyImmediate(p->gameObject());
        if (d)
            DestroyImmediate(d->gameObject());
    }
}

}  // namespace
