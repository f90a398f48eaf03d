#pragma once
// The washing scene loaded in a test world, with helpers that play its steps on fixed
// frames of 0.02 s (one physics step each).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/Build.h"
#include "content/minigames/WashingScene.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "minigames/washing/BubbleManager.h"
#include "minigames/washing/DirtyBus.h"
#include "minigames/washing/JunksManager.h"
#include "minigames/washing/Minigame4Main.h"
#include "minigames/washing/Spounge.h"
#include "minigames/washing/StepStateDispatcher.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/input/InputDetectorBehaviour.h"
#include "toolkit/input/InputDetectorTouch.h"

class WashingSceneTest : public WorldTest {
protected:
    void Load() {
        engine::Application::SetPlatform(engine::Application::Platform::Desktop);
        content::RegisterBuild();
        engine::SceneManager::LoadScene(content::WashingScene::kName);
        Step(2);
        game = engine::FindObjectOfType<Minigame4Main>();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->steps.size(), 4u);
        bus = game->bus.Get();
        ASSERT_NE(bus, nullptr);
    }
    void Seconds(float s) { Step(static_cast<int>(std::lround(s / kFrameDt))); }
    StepStateDispatcher* StepAt(int i) const { return game->steps[static_cast<size_t>(i)].Get(); }
    // Ends the running step and waits for the bus to reach the next station.
    void FinishStep(int i) {
        StepAt(i)->MoveToNextStep();
        Seconds(Minigame4Main::kMoveTime + 0.1f);
    }
    // The foam step running, with `patches` patches rubbed onto the bus's side on a grid.
    void Foam(int patches) {
        Seconds(Minigame4Main::kMoveTime + 0.1f);
        FinishStep(0);
        auto* foam = dynamic_cast<BubbleManager*>(StepAt(1));
        ASSERT_NE(foam, nullptr);
        for (int i = 0; i < patches; ++i) Rub(foam, GridPoint(i));
    }
    // A point on the bus's side facing the cameras, 0.6 apart.
    engine::Vector3 GridPoint(int i) const {
        const engine::Vector3 c = bus->transform()->position();
        return c + engine::Vector3(-3.6f + 0.6f * static_cast<float>(i % 13), 0.5f + 0.6f * static_cast<float>(i / 13),
                                   -1.25f);
    }
    // What the sponge does for one rub at a point: its contact box there, then the hit.
    void Rub(BubbleManager* foam, const engine::Vector3& point, engine::Collider* collider = nullptr) {
        Spounge* s = foam->spounge.Get();
        ASSERT_NE(s, nullptr);
        s->detector->transform()->SetPosition(point);
        auto hit = std::make_shared<engine::RaycastHit>();
        hit->point = point;
        hit->SetCollider(collider ? collider : bus->GetComponent<engine::Collider>());
        foam->AssertSurfaceTouched(engine::Value::FromRecord(hit));
    }
    static engine::Value Touch(int finger, InputDetectorBehaviour* source = nullptr) {
        auto rec = std::make_shared<InputDetectorTouch>();
        rec->fingerId = finger;
        rec->source = source;
        return engine::Value::FromRecord(rec);
    }

    Minigame4Main* game = nullptr;
    DirtyBus* bus = nullptr;
};
