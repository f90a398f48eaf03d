/*
 * Drives the console switch through its static functions, with a fake platform console behind it.
 * The first Toggle(true) creates the console, and later toggles only change how that same console
 * behaves. The fake's UserSet calls play the user opening or closing it, and such a change is
 * passed on to the registered listeners. Because console and listener list are reached statically,
 * each test has to switch the console on before it uses the fake.
 */
#include "framework/core/TovConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "platform/console/FakeDeveloperConsole.h"
#include "tests/testing/WorldFixture.h"

using Tov::Base::TovConsole;
using platform::FakeDeveloperConsole;

namespace {

class TovConsoleTest : public WorldTest {
protected:
    // Null if there is no console yet as well as if it is of another type, so call it after
    // Toggle(true).
    static FakeDeveloperConsole* Fake() { return dynamic_cast<FakeDeveloperConsole*>(TovConsole::Console()); }
};

// Several recorders write to one borrowed log, so the order of its entries is the order of the
// calls; the log must outlive them.
struct Recorder : TovConsole::ITovConsoleListener {
    Recorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void HandleOnConsoleToggled(bool isVisible) override {
        log->push_back(name + (isVisible ? " shown" : " hidden"));
    }
    std::string name;
    std::vector<std::string>* log;
};

// A listener that dies with its game object, unlike a Recorder, which lives on the test's stack.
class ListenerComponent : public engine::Behaviour, public TovConsole::ITovConsoleListener {
public:
    void HandleOnConsoleToggled(bool) override { calls++; }
    int calls = 0;
};

TEST_F(TovConsoleTest, SwitchingOffBeforeOnCreatesNoConsole) {
    TovConsole::Toggle(false);
    EXPECT_EQ(TovConsole::Console(), nullptr);
    EXPECT_FALSE(TovConsole::IsVisible());
    EXPECT_FALSE(TovConsole::IsVisibleAndMaximized());
}

TEST_F(TovConsoleTest, SwitchingOnCreatesAHiddenConsoleWithItsButtonShown) {
    TovConsole::Toggle(true);
    FakeDeveloperConsole* console = Fake();
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->corner(), platform::IDeveloperConsole::Corner::BottomLeft);
    EXPECT_EQ(console->openButtonLabel(), "Open Console");
    EXPECT_TRUE(console->hasHandler());
    EXPECT_TRUE(console->openButtonVisible());
    EXPECT_FALSE(console->IsVisible());
    // Auto-open follows the switch and goes off again with Toggle(false), while exceptions and
    // errors do not open the console even when it is on.
    EXPECT_TRUE(console->autoOpen());
    EXPECT_FALSE(console->openOnException());
    EXPECT_FALSE(console->openOnError());
}

TEST_F(TovConsoleTest, SwitchingOffClosesAnOpenConsoleAndKeepsIt) {
    TovConsole::Toggle(true);
    FakeDeveloperConsole* console = Fake();
    console->UserSetVisible(true);
    console->UserSetMaximized(true);
    EXPECT_TRUE(TovConsole::IsVisibleAndMaximized());

    TovConsole::Toggle(false);
    // The same pointer shows that switching off hides the console and does not replace it.
    EXPECT_EQ(Fake(), console);
    EXPECT_FALSE(console->IsVisible());
    EXPECT_FALSE(console->openButtonVisible());
    EXPECT_FALSE(console->autoOpen());
    EXPECT_FALSE(TovConsole::IsVisibleAndMaximized());

    TovConsole::Toggle(true);  // on again: same console, still closed
    EXPECT_EQ(Fake(), console);
    EXPECT_FALSE(console->IsVisible());
    EXPECT_TRUE(console->openButtonVisible());
}

TEST_F(TovConsoleTest, ListenersAreToldNewestFirstAndOncePerChange) {
    std::vector<std::string> log;
    Recorder a("a", &log), b("b", &log);
    TovConsole::RegisterListener(&a);
    TovConsole::RegisterListener(&b);
    TovConsole::RegisterListener(&a);  // already listed: stays where it was
    // The list keeps registration order while calls run from its end. Had the repeated
    // registration moved a to the end, the log below would begin with "a shown".
    EXPECT_EQ(TovConsole::ConsoleListeners(), (std::vector<TovConsole::ITovConsoleListener*>{&a, &b}));
    TovConsole::Toggle(true);
    Fake()->UserSetVisible(true);
    EXPECT_EQ(log, (std::vector<std::string>{"b shown", "a shown"}));

    log.clear();
    TovConsole::UnregisterListener(&b);
    // Removing a listener that is no longer listed has no effect.
    TovConsole::UnregisterListener(&b);
    TovConsole::Toggle(false);
    // This change came from Toggle(false) closing the open console, so listeners hear of that as
    // well as of the user's own actions.
    EXPECT_EQ(log, (std::vector<std::string>{"a hidden"}));
}

TEST_F(TovConsoleTest, ADestroyedListenerObjectIsNotCalled) {
    engine::GameObject* go = engine::GameObject::Create("Controls");
    auto* listener = go->AddComponent<ListenerComponent>();
    TovConsole::RegisterListener(listener);
    TovConsole::Toggle(true);
    Fake()->UserSetVisible(true);
    EXPECT_EQ(listener->calls, 1);

    engine::DestroyImmediate(go);
    Fake()->UserSetVisible(false);  // must not reach the freed component
    // The component is freed and its counter must not be read, so all the test can show is that
    // the call came back.
    SUCCEED();
}

}  // namespace
