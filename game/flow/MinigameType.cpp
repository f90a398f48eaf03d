/*
 * Names a minigame through a switch without a default, so a compiler can warn when a new
 * enumerator lacks a case.
 */
#include "game/flow/MinigameType.h"

std::string MinigameTypeName(MinigameType type) {
    switch (type) {
        case MinigameType::Washing4:
            return "Washing4";
        case MinigameType::Gas5:
            return "Gas5";
        case MinigameType::Painting6:
            return "Painting6";
    }
    return std::to_string(static_cast<int32_t>(type));
}
