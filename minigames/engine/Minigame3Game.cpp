/*
 * Runs the scene in two passes: the first Awake of a program run sets the physics options and
 * loads the scene again, and the second copy is the one that plays. Its Start gathers the parts
 * and adds this object to each one's listeners, so that placements are reported to
 * OnEnginePartPlaced. Each accepted report takes one part off the list; when none is left, the
 * trunk closes, the particles start and EndScene is scheduled.
 */
#include "minigames/engine/Minigame3Game.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleEmitter.h"
#include "game/flow/TovikBusLoader.h"
#include "minigames/engine/BusTrunk.h"
#include "minigames/engine/EnginePart.h"

void Minigame3Game::describe(engine::ClassBuilder<Minigame3Game>& b) {
    b.Handler("OnEnginePartPlaced", &Minigame3Game::OnEnginePartPlaced).Handler("EndScene", &Minigame3Game::EndScene);
}

void Minigame3Game::Awake() {
    if (!reload)
        return;
    // The flag is static and so outlives the scene; it is cleared before LoadScene so that the
    // next copy's Awake returns at once instead of reloading without end.
    reload = false;
    reloading_ = true;
    engine::Physics::SetDefaultContactOffset(kContactOffset);
    const int layer = engine::LayerMask::NameToLayer(kPartLayer);
    if (layer >= 0)
        engine::Physics::IgnoreLayerCollision(layer, layer, true);
    else
        engine::Debug::LogError("Minigame3Game: no layer \"EnginePart\"");
    engine::Debug::Log("Engine repair: physics set, loading the scene again");
    engine::SceneManager::LoadScene(kSceneName);
}

void Minigame3Game::Start() {
    if (reloading_)
        return;  // this copy of the scene is on its way out
    trunk = GetComponentInChildren<BusTrunk>(true);
    engineparts.clear();
    for (EnginePart* p : GetComponentsInChildren<EnginePart>(true)) {
        engineparts.emplace_back(p);
        p->AddEventListener(gameObject());
    }
    partsnum = static_cast<int>(engineparts.size());
    if (engine::GameObject* o = engine::GameObject::Find("particleEmitter"))
        particleEmitter = o->GetComponent<engine::ParticleEmitter>();
    engine::Debug::Log("Engine repair starts: " + std::to_string(partsnum) + " parts");
}

void Minigame3Game::OnEnginePartPlaced(const engine::Value& value) {
    EnginePart* part = value.As<EnginePart>();
    if (!part)
        return;
    const std::string& name = part->gameObject()->name();
    // Parts are matched by object name, so a repeated report of a part already taken off the list
    // is logged and not counted twice, provided that names are unique.
    auto it = std::find_if(engineparts.begin(), engineparts.end(),
                           [&](const engine::Ref<EnginePart>& p) { return p && p->gameObject()->name() == name; });
    if (it == engineparts.end()) {
        engine::Debug::LogError("Minigame3Game: placed part \"" + name + "\" is not one of the parts to place");
        return;
    }
    engineparts.erase(it);
    --partsnum;
    if (partsnum > 0 || ended_)
        return;
    ended_ = true;
    engine::Debug::Log("Engine repaired");
    if (BusTrunk* t = trunk.Get())
        t->Close();
    if (engine::ParticleEmitter* e = particleEmitter.Get())
        e->emit = true;
    Invoke("EndScene", kEndDelay);
}

void Minigame3Game::EndScene() {
    TovikBusLoader::LoadDrivingGame(false);
}
