/*
 * Turns engine callbacks into text lines such as "a.Update" that tests can compare in order. The
 * lines gather in one list for the whole program, so a fixture has to empty it before use.
 */
#pragma once
// A component that writes every callback it gets into a shared journal.
#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace probe {

// Being a static inside an inline function, the list is the same one in every source file that
// includes this header. It is returned by reference so callers can clear it or add marks.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Probe : public engine::Behaviour {
public:
    explicit Probe(std::string label = "p") : label(std::move(label)) {}
    std::string label;
    void Note(const std::string& what) { Journal().push_back(label + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() { Note("Ping"); }
    // With label "p" and value 4 this writes "p.PingWith:4".
    void PingWith(const engine::Value& v) { Note("PingWith:" + std::to_string(v.AsInt())); }
    static void describe(engine::ClassBuilder<Probe>& b) {
        b.Handler("Ping", &Probe::Ping).Handler("PingWith", &Probe::PingWith);
    }
};

inline void Register() {
    engine::ClassRegistry::Register<Probe>("Probe");
}

// Journal entries that start with a prefix, in order.
inline std::vector<std::string> Only(const std::string& prefix) {
    std::vector<std::string> out;
    // rfind from position 0 can match only at the start of an entry.
    for (auto& e : Journal())
        if (e.rfind(prefix, 0) == 0)
            out.push_back(e);
    return out;
}

}  // namespace probe
