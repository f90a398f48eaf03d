#pragma once
// The drag messages of Drag and PhysicDrag: to the component's listener list, newest
// first (destroyed listeners are dropped), then to the component's own object, each
// with the component as argument.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace DragMessage {

void Send(std::vector<engine::Ref<engine::GameObject>>& listeners, engine::Component* sender,
          const std::string& message);
// Removes the first occurrence (lists of drag listeners may hold an object twice).
void RemoveFirst(std::vector<engine::Ref<engine::GameObject>>& listeners, engine::GameObject* listener);

}  // namespace DragMessage
