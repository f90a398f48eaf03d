#pragma once
// The engine repair scene "minigame3brokenengine": the bus's engine parts lie on the
// ground behind its open trunk; each is dragged onto its faint outline in the engine.
// No service building leads here; `busgame --scene minigame3brokenengine` opens it.
namespace content {

class EngineScene {
public:
    static constexpr const char* kName = "minigame3brokenengine";

    static void AddToBuild();
    static void Build();
};

}  // namespace content
