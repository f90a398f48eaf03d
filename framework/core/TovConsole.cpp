/*
 * Keeps one developer console and a list of listeners in a shared static state, and passes the
 * console's visibility changes on to those listeners. Toggle creates the console through Load when
 * it is switched on and none exists; Load also hooks OnVisibleStateChanged to it, which then calls
 * the listeners. Listeners that are engine objects are tracked by id, so that destroyed ones can
 * be recognised. A world reset empties both the console and the list.
 */
#include "framework/core/TovConsole.h"

#include <algorithm>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "platform/console/DeveloperConsoles.h"

namespace Tov::Base {

namespace {

struct ListenerEntry {
    TovConsole::ITovConsoleListener* listener;
    // An entry without an id always counts as alive and stays listed until UnregisterListener or a
    // reset removes it.
    engine::ObjectId objectId;  // set when the listener is a world object
};

struct ConsoleState {
    std::unique_ptr<platform::IDeveloperConsole> console;
    std::vector<ListenerEntry> ConsoleListeners;
};

ConsoleState& State() {
    static ConsoleState state;
    // The static initialiser runs once, so the reset hook is added a single time, on the first
    // call.
    static const bool registered = [] {
        engine::ResetRegistry::Add([] {
            state.console.reset();
            state.ConsoleListeners.clear();
        });
        return true;
    }();
    (void)registered;
    return state;
}

bool Alive(const ListenerEntry& entry) {
    // Asks by id instead of following the pointer, which may dangle once the object is destroyed.
    return !entry.objectId || engine::Object::Lookup(entry.objectId) != nullptr;
}

void OnVisibleStateChanged(bool isVisible) {
    ConsoleState& state = State();
    std::erase_if(state.ConsoleListeners, [](const ListenerEntry& e) { return !Alive(e); });
    // A snapshot: a listener may register or unregister others while being told.
    std::vector<ListenerEntry> snapshot = state.ConsoleListeners;
    // Newest first: with A, B and C registered, the calls go C, B, A.
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        // Looked up in the live list before each call, because a listener told earlier may have
        // unregistered or destroyed this one. One registered during the pass is not in the
        // snapshot and waits for the next change.
        auto listed = std::find_if(state.ConsoleListeners.begin(), state.ConsoleListeners.end(),
                                   [&](const ListenerEntry& e) { return e.listener == it->listener; });
        if (listed == state.ConsoleListeners.end() || !Alive(*listed))
            continue;
        it->listener->HandleOnConsoleToggled(isVisible);
    }
}

}  // namespace

std::vector<TovConsole::ITovConsoleListener*> TovConsole::ConsoleListeners() {
    std::vector<ITovConsoleListener*> out;
    for (const ListenerEntry& e : State().ConsoleListeners)
        if (Alive(e))
            out.push_back(e.listener);
    return out;
}

void TovConsole::Load() {
    ConsoleState& state = State();
    state.console = platform::DeveloperConsoles::Create();
    // Without a console the state stays empty, so the next Toggle(true) tries again.
    if (!state.console)
        return;
    state.console->SetCorner(platform::IDeveloperConsole::Corner::BottomLeft);
    state.console->SetOpenButtonLabel("Open Console");
    state.console->SetVisibleStateChangedHandler(&OnVisibleStateChanged);
}

void TovConsole::Toggle(bool isVisible) {
    ConsoleState& state = State();
    if (!state.console && isVisible)
        Load();
    platform::IDeveloperConsole* console = state.console.get();
    if (!console)
        return;
    console->SetOpenButtonVisible(isVisible);
    // Switching on never opens the console by itself; switching off closes it.
    console->SetVisible(console->IsVisible() && isVisible);
    if (isVisible) {
        console->SetAutoOpen(true, false, false);
    } else {
        console->SetAutoOpen(false, false, false);
        console->SetVisible(false);
    }
}

bool TovConsole::IsVisible() {
    ConsoleState& state = State();
    return state.console && state.console->IsVisible();
}

bool TovConsole::IsVisibleAndMaximized() {
    ConsoleState& state = State();
    // IsVisible is false when there is no console, so the short circuit guards the dereference.
    return IsVisible() && state.console->IsMaximized();
}

void TovConsole::RegisterListener(ITovConsoleListener* listener) {
    if (!listener)
        return;
    ConsoleState& state = State();
    // Dead entries go before the duplicate test: a new listener may sit at the address of a
    // destroyed one, and the stale entry would otherwise keep it from being listed.
    std::erase_if(state.ConsoleListeners, [](const ListenerEntry& e) { return !Alive(e); });
    for (auto& e : state.ConsoleListeners)
        if (e.listener == listener)
            return;
    ListenerEntry entry{listener, {}};
    if (auto* object = dynamic_cast<engine::Object*>(listener))
        entry.objectId = object->id();
    state.ConsoleListeners.push_back(entry);
}

void TovConsole::UnregisterListener(ITovConsoleListener* listener) {
    ConsoleState& state = State();
    // Compares pointers without following them; a listener that is not listed changes nothing.
    std::erase_if(state.ConsoleListeners, [&](const ListenerEntry& e) { return e.listener == listener; });
}

platform::IDeveloperConsole* TovConsole::Console() {
    return State().console.get();
}

}  // namespace Tov::Base
