#pragma once
// The moods and special clips of a bus face; each name is also the name of a clip.
#include <optional>
#include <string>

enum class BusState { idle = 0, happy = 1, itch = 2, sad = 3, thirsty = 4, show = 5, move = 6 };

inline constexpr int kBusStateCount = 7;

// "idle", "happy", ...; "" for a value outside the enumeration.
const std::string& BusStateName(BusState state);
// The state of that name, case ignored; none for any other name.
std::optional<BusState> BusStateFromName(const std::string& name);
