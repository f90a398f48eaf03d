#pragma once
// A small scene for the window until the game's scenes exist: a ground plane,
// coloured boxes (one that turns, one named "Box" that the pointer can drag) and
// a camera tagged "MainCamera" looking at them.

namespace content {

class SandboxScene {
public:
    static constexpr const char* kName = "sandbox";
    static void Build();
};

}  // namespace content
