#pragma once
// Marks one digit text of the gate with its place in the entered year (0 = first digit).
#include "engine/core/Component.h"

namespace TovParentsLock::UI {

class TovParentsLockUIEnteredDigit : public engine::Behaviour {
public:
    int digitPlace = 0;
};

}  // namespace TovParentsLock::UI
