#pragma once
// Base of components that announce events to listener objects by handler name.
#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"

class DispatchingBehaviour : public engine::Behaviour {
public:
    // Oldest first; no object twice.
    std::vector<engine::Ref<engine::GameObject>> listeners;

    // A listener added again moves to the newest place.
    void AddEventListener(engine::GameObject* listener);
    void RemoveEventListener(engine::GameObject* listener);
    // To every live listener, newest first; destroyed listeners are dropped. A none
    // parameter sends the message without an argument.
    void DispatchMessage(const std::string& message, const engine::Value& parameter = {});

    static void describe(engine::ClassBuilder<DispatchingBehaviour>&) {}
};
