/*
 * Checks a publish and subscribe hub that holds one event object per event class. Listeners add a
 * line to the shared list g_calls, so comparing that list shows who was called, in which order and
 * with which arguments. The tests cover repeated subscriptions, changes made to the list while a
 * publish is running, and subscribers that are destroyed. Event objects outlive a world while
 * their subscriptions do not.
 */
#include "framework/core/TovBaseEventAggregator.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "framework/core/OnCPReceiveDataEvent.h"
#include "framework/core/OnDataFetchStartedEvent.h"
#include "framework/core/OnModuleInitializedEvent.h"
#include "framework/core/OnModuleOnScreenEvent.h"
#include "framework/core/OnTestModeToggledEvent.h"
#include "framework/core/OnUtilitiesAndModulesLaunchedEvent.h"
#include "tests/testing/WorldFixture.h"

using namespace Tov::Base::EventAggregator;

namespace {

// Shared by the listeners of a test and emptied by the fixture's constructor; tests with several
// steps clear it again between them.
std::vector<std::string> g_calls;

// A plain object outside the engine, so it must stay alive as long as an event may still call it.
// Each entry shows name and argument, such as "a:k" or "a:k=on".
struct Listener {
    explicit Listener(std::string n) : name(std::move(n)) {}
    void OnModule(const std::string& key) { g_calls.push_back(name + ":" + key); }
    void OnScreen(const std::string& key, bool on) { g_calls.push_back(name + ":" + key + (on ? "=on" : "=off")); }
    void OnLaunched() { g_calls.push_back(name); }
    std::string name;
};

// A listener that belongs to a game object, needed to show what happens when the engine destroys a
// subscriber.
class ModuleListenerComponent : public engine::Behaviour {
public:
    void OnModule(const std::string&) { calls++; }
    int calls = 0;
};

class TovBaseEventAggregatorTest : public WorldTest {
protected:
    TovBaseEventAggregatorTest() { g_calls.clear(); }
    static OnModuleInitializedEvent& Module() { return TovBaseEventAggregator::GetEvent<OnModuleInitializedEvent>(); }
};

TEST_F(TovBaseEventAggregatorTest, OneObjectPerEventClass) {
    auto& a = TovBaseEventAggregator::GetEvent<OnModuleInitializedEvent>();
    auto& b = TovBaseEventAggregator::GetEvent<OnModuleInitializedEvent>();
    // This event also carries a single string, which shows that objects are told apart by class
    // and not by argument type.
    auto& c = TovBaseEventAggregator::GetEvent<OnCPReceiveDataEvent>();  // same base, other class
    EXPECT_EQ(&a, &b);
    // The two types differ, so the addresses are compared as void pointers.
    EXPECT_NE(static_cast<void*>(&a), static_cast<void*>(&c));
}

TEST_F(TovBaseEventAggregatorTest, PublishingWithoutSubscribersDoesNothing) {
    TovBaseEventAggregator::GetEvent<OnModuleInitializedEvent>().Publish("TovAdvertisement");
    TovBaseEventAggregator::GetEvent<OnUtilitiesAndModulesLaunchedEvent>().Publish();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(TovBaseEventAggregatorTest, RepeatedSubscriptionsByArgumentCount) {
    Listener a("a");
    // One argument: one entry, however often it subscribes.
    Module().Subscribe(&a, &Listener::OnModule);
    Module().Subscribe(&a, &Listener::OnModule);
    Module().Publish("TovAdvertisement");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:TovAdvertisement"}));

    // No argument: the same.
    g_calls.clear();
    auto& launched = TovBaseEventAggregator::GetEvent<OnUtilitiesAndModulesLaunchedEvent>();
    launched.Subscribe(&a, &Listener::OnLaunched);
    launched.Subscribe(&a, &Listener::OnLaunched);
    launched.Publish();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a"}));

    // Two arguments: one entry per subscription; one unsubscribe removes one.
    g_calls.clear();
    auto& screen = TovBaseEventAggregator::GetEvent<OnModuleOnScreenEvent>();
    // Three subscriptions give three calls. The single Unsubscribe below takes away one entry, so
    // the next publish makes two.
    for (int i = 0; i < 3; ++i)
        screen.Subscribe(&a, &Listener::OnScreen);
    screen.Publish("TovCrosspromotion", true);
    EXPECT_EQ(g_calls.size(), 3u);
    g_calls.clear();
    screen.Unsubscribe(&a, &Listener::OnScreen);
    screen.Publish("TovCrosspromotion", false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:TovCrosspromotion=off", "a:TovCrosspromotion=off"}));
}

TEST_F(TovBaseEventAggregatorTest, ResubscribingMovesToTheEnd) {
    Listener a("a"), b("b");
    Module().Subscribe(&a, &Listener::OnModule);
    Module().Subscribe(&b, &Listener::OnModule);
    // Subscribing again drops the old entry and appends a new one: a, b becomes b, a.
    Module().Subscribe(&a, &Listener::OnModule);
    Module().Publish("k");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:k", "a:k"}));
}

TEST_F(TovBaseEventAggregatorTest, UnsubscribingAnUnlistedCallbackIsHarmless) {
    Listener a("a"), b("b");
    Module().Subscribe(&a, &Listener::OnModule);
    // b was never listed, so this must leave a's entry alone and raise no error.
    Module().Unsubscribe(&b, &Listener::OnModule);
    Module().Unsubscribe(&a, &Listener::OnModule);
    Module().Publish("k");
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(Module().SubscriptionCount(), 0);
}

// What happens to the rest of a pass when a callback changes the list.
using Action = OnModuleInitializedEvent::EventAction;
// firstPass lists the calls of the publish during which the change is made, and secondPass those
// of the next publish, when the list is left alone.
struct ReentryCase {
    const char* name;
    // Runs inside the first subscriber ("a", whose action is self) of a, b, c.
    void (*during)(OnModuleInitializedEvent& event, const Action& self, Listener& b, Listener& d);
    std::vector<std::string> firstPass;
    std::vector<std::string> secondPass;
};

// In the last case the list is a, b, c and a resubscribes while it is being called, which makes it
// b, c, a. The pass goes on with b and c and skips the moved a, which has had its turn; the second
// pass then follows the new order.
TEST_F(TovBaseEventAggregatorTest, ChangesDuringAPublish) {
    const ReentryCase cases[] = {
        {"subscribe a new one: called in the same pass",
         [](auto& e, auto&, auto&, auto& d) { e.Subscribe(&d, &Listener::OnModule); },
         {"a:k", "b:k", "c:k", "d:k"}, {"a:k", "b:k", "c:k", "d:k"}},
        {"unsubscribe itself: the next one is still called",
         [](auto& e, auto& self, auto&, auto&) { e.Unsubscribe(self); }, {"a:k", "b:k", "c:k"}, {"b:k", "c:k"}},
        {"unsubscribe a later one: it is not called",
         [](auto& e, auto&, auto& b, auto&) { e.Unsubscribe(&b, &Listener::OnModule); }, {"a:k", "c:k"},
         {"a:k", "c:k"}},
        {"resubscribe itself: moved to the end, not called twice",
         [](auto& e, auto& self, auto&, auto&) { e.Subscribe(self); }, {"a:k", "b:k", "c:k"},
         {"b:k", "c:k", "a:k"}},
    };
    for (const ReentryCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto& event = Module();
        // The event object is the same in each pass, but the listeners of the pass before are
        // gone, so their entries must be dropped before anything is published.
        event.ClearSubscriptions();
        Listener a("a"), b("b"), cc("c"), d("d");
        // Limits the change to the first call, so the second publish shows its result and does not
        // repeat it.
        bool once = false;
        // The callback has to hand its own action to during. The variable is therefore declared
        // empty, captured by reference and filled afterwards, before the first publish uses it.
        std::optional<Action> self;
        self.emplace(&a, "a", [&](const std::string& key) {
            a.OnModule(key);
            if (!once) {
                once = true;
                c.during(event, *self, b, d);
            }
        });
        event.Subscribe(*self);
        event.Subscribe(&b, &Listener::OnModule);
        event.Subscribe(&cc, &Listener::OnModule);
        g_calls.clear();
        event.Publish("k");
        EXPECT_EQ(g_calls, c.firstPass);
        g_calls.clear();
        event.Publish("k");
        EXPECT_EQ(g_calls, c.secondPass);
    }
    // Drops the entries of the last pass, whose listeners no longer exist.
    Module().ClearSubscriptions();
}

TEST_F(TovBaseEventAggregatorTest, ACallbackThatAlwaysResubscribesEndsThePass) {
    auto& event = TovBaseEventAggregator::GetEvent<OnTestModeToggledEvent>();
    int calls = 0;
    int owner = 0;
    std::function<void(bool)> again;
    again = [&](bool) {
        calls++;
        // Builds a new action with the same owner and name. std::function objects can't be
        // compared, so owner and name are what mark it as the same subscription.
        event.Subscribe({&owner, "again", again});
    };
    event.Subscribe({&owner, "again", again});
    event.Publish(true);
    // If the entry appended during the call were visited again, the pass would never end.
    EXPECT_EQ(calls, 1);
}

TEST_F(TovBaseEventAggregatorTest, ArgumentsReachEverySubscriberInOrder) {
    Listener a("a"), b("b");
    auto& data = TovBaseEventAggregator::GetEvent<OnCPReceiveDataEvent>();
    data.Subscribe(&a, &Listener::OnModule);
    data.Subscribe(&b, &Listener::OnModule);
    data.Publish("{\"news\":[]}");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:{\"news\":[]}", "b:{\"news\":[]}"}));
}

TEST_F(TovBaseEventAggregatorTest, ADestroyedObjectSubscriberIsSkippedAndDropped) {
    engine::GameObject* go = engine::GameObject::Create("Proxy");
    auto* component = go->AddComponent<ModuleListenerComponent>();
    Listener after("after");
    Module().Subscribe(component, &ModuleListenerComponent::OnModule);
    Module().Subscribe(&after, &Listener::OnModule);
    Module().Publish("k");
    EXPECT_EQ(component->calls, 1);

    // The entry is left in the event and is noticed only at the next publish, which skips and
    // removes it. The component pointer must not be used after this line.
    engine::DestroyImmediate(go);
    Module().Publish("k");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"after:k", "after:k"}));
    EXPECT_EQ(Module().SubscriptionCount(), 1);
}

TEST_F(TovBaseEventAggregatorTest, ANewWorldClearsSubscriptionsButKeepsTheEventObjects) {
    Listener a("a");
    auto* before = &TovBaseEventAggregator::GetEvent<OnDataFetchStartedEvent>();
    before->Subscribe(&a, &Listener::OnLaunched);
    {
        // A second world starts while the fixture's own still exists; creating it is what empties
        // the subscription lists.
        engine::World next;
        auto& now = TovBaseEventAggregator::GetEvent<OnDataFetchStartedEvent>();
        // The address is unchanged, so a reference to an event that was taken earlier remains
        // usable in the new world.
        EXPECT_EQ(&now, before);
        now.Publish();
        EXPECT_TRUE(g_calls.empty());
    }
}

}  // namespace
