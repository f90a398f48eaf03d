#pragma once
// The engine repair scene's controller: every loose part dragged into its place closes
// the trunk and, 4 seconds later, sends the bus back to the road. The first opening of
// the scene in a run sets the physics options and loads the scene once more.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class ParticleEmitter;
}
class BusTrunk;
class EnginePart;

class Minigame3Game : public engine::Behaviour {
public:
    static constexpr const char* kSceneName = "minigame3brokenengine";
    static constexpr const char* kPartLayer = "EnginePart";
    static constexpr float kContactOffset = 0.01f;
    static constexpr float kEndDelay = 4.0f;

    // True when the program starts; the first controller clears it.
    static inline bool reload = true;

    engine::Ref<BusTrunk> trunk;
    std::vector<engine::Ref<EnginePart>> engineparts;
    int partsnum = 0;
    engine::Ref<engine::ParticleEmitter> particleEmitter;

    void OnEnginePartPlaced(const engine::Value& part);
    void EndScene();

    void Awake() override;
    void Start() override;

    static void describe(engine::ClassBuilder<Minigame3Game>& b);

private:
    bool reloading_ = false;
    bool ended_ = false;
};
