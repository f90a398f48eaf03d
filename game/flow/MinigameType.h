#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The minigames a service building can lead to; the values are stored in SaveGame.
enum class MinigameType : int32_t { Washing4 = 0, Gas5 = 1, Painting6 = 2 };

// "Washing4", "Gas5", "Painting6"; an out-of-range value gives its number.
std::string MinigameTypeName(MinigameType type);
