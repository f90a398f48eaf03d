/*
 * Funnels each message handler into one private method, which writes the shared journal, then the
 * probe's own list, and runs the hook last. The journal spans all probes and so shows the order
 * across objects, while the list holds the arguments that one probe heard. The journal outlives a
 * single test: lines that nobody took are still there for the next test in the same process.
 */
#pragma once
// A listener for the toolkit's tests: records every touch, drag and dispatch message
// it hears as "label:Message" in one shared journal, keeps the arguments, and runs an
// optional hook (for receivers that act while a message is delivered).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"

namespace toolkit_test {

// The static sits in an inline function, so all sources that include this header share one vector,
// built on first use.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// The journal since the last call.
inline std::vector<std::string> TakeJournal() {
    // Swapping with an empty vector hands out the lines and empties the journal in one step; a
    // second call right after returns nothing.
    std::vector<std::string> out;
    out.swap(Journal());
    return out;
}

class Probe : public engine::Behaviour {
public:
    std::string label;
    std::vector<std::pair<std::string, engine::Value>> received;
    std::function<void(Probe& self, const std::string& message, const engine::Value& arg)> hook;

    void OnTouch(const engine::Value& v) { Hear("OnTouch", v); }
    void OnTouchMove(const engine::Value& v) { Hear("OnTouchMove", v); }
    void OnTouchRelease(const engine::Value& v) { Hear("OnTouchRelease", v); }
    void OnTouchAndRelease(const engine::Value& v) { Hear("OnTouchAndRelease", v); }
    void OnTouchAnywhere(const engine::Value& v) { Hear("OnTouchAnywhere", v); }
    void OnTouchMoveAnywhere(const engine::Value& v) { Hear("OnTouchMoveAnywhere", v); }
    void OnTouchReleaseAnywhere(const engine::Value& v) { Hear("OnTouchReleaseAnywhere", v); }
    void OnDragStart(const engine::Value& v) { Hear("OnDragStart", v); }
    void OnDrag(const engine::Value& v) { Hear("OnDrag", v); }
    void OnDragEnd(const engine::Value& v) { Hear("OnDragEnd", v); }
    void OnMaxSpeedReached(const engine::Value& v) { Hear("OnMaxSpeedReached", v); }
    void Ping(const engine::Value& v) { Hear("Ping", v); }

    int Count(const std::string& message) const {
        int n = 0;
        // A match adds 1 and a mismatch 0. Whole names are compared, so counting "OnTouch" leaves
        // out "OnTouchMove".
        for (auto& r : received) n += r.first == message;
        return n;
    }

    // Each name here is repeated by hand in the method's Hear call, and the two must stay equal.
    static void describe(engine::ClassBuilder<Probe>& b) {
        b.Handler("OnTouch", &Probe::OnTouch)
            .Handler("OnTouchMove", &Probe::OnTouchMove)
            .Handler("OnTouchRelease", &Probe::OnTouchRelease)
            .Handler("OnTouchAndRelease", &Probe::OnTouchAndRelease)
            .Handler("OnTouchAnywhere", &Probe::OnTouchAnywhere)
            .Handler("OnTouchMoveAnywhere", &Probe::OnTouchMoveAnywhere)
            .Handler("OnTouchReleaseAnywhere", &Probe::OnTouchReleaseAnywhere)
            .Handler("OnDragStart", &Probe::OnDragStart)
            .Handler("OnDrag", &Probe::OnDrag)
            .Handler("OnDragEnd", &Probe::OnDragEnd)
            .Handler("OnMaxSpeedReached", &Probe::OnMaxSpeedReached)
            .Handler("Ping", &Probe::Ping);
    }

private:
    void Hear(const std::string& message, const engine::Value& v) {
        // Both records are written before the hook runs, so messages sent by the hook are
        // journalled after this one.
        Journal().push_back(label + ":" + message);
        received.emplace_back(message, v);
        if (hook) {
            auto h = hook;  // the hook may destroy this probe
            // No member is touched after this call, since the probe may be gone by then; further
            // bookkeeping belongs above the hook.
            h(*this, message, v);
        }
    }
};

inline void RegisterProbe() {
    engine::ClassRegistry::Register<Probe, engine::Behaviour>("ToolkitProbe");
}

// An object with a probe labelled by its name.
inline Probe* MakeProbeObject(const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    auto* p = go->AddComponent<Probe>();
    // Until this line the label is empty, so a message heard while the component is being added
    // would read ":Message".
    p->label = name;
    return p;
}

}  // namespace toolkit_test
