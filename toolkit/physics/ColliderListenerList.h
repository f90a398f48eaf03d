#pragma once
// The listener list shared by the collider forwarders: duplicates allowed, newest heard first.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Value.h"

namespace toolkit::detail {

void AppendListener(std::vector<engine::Ref<engine::GameObject>>& list, engine::GameObject* listener);
void RemoveFirstListener(std::vector<engine::Ref<engine::GameObject>>& list, engine::GameObject* listener);
// Sends message to every live entry, last index first, dropping destroyed ones. Stops
// when `owner` dies in a receiver (the list died with it).
void ForwardToListeners(std::vector<engine::Ref<engine::GameObject>>& list, const engine::Object* owner,
                        const std::string& message, const engine::Value& argument);

}  // namespace toolkit::detail
