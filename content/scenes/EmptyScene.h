#pragma once
// The scene "empty": nothing. Loading it removes every object that is not persistent
// while the overlay covers the screen.

namespace content {

class EmptyScene {
public:
    static constexpr const char* kName = "empty";
    static void Build() {}
};

}  // namespace content
