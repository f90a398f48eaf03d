#include "content/ads/AdsContent.h"
#include "content/driving/DrivingScene.h"

#include "content/controls/DrivingControls.h"
#include "content/flow/FlowScenes.h"
#include "content/passengers/AnimalTemplates.h"
#include "content/passengers/StopSignBuilder.h"
#include "content/road/RoadPatches.h"
#include "content/vehicles/AICarBuilder.h"
#include "content/vehicles/BusBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "game/flow/DrivingGame.h"
#include "game/passengers/DrivingGameAnimalPool.h"
#include "minigames/seating/Minigame1Seating.h"
#include "game/vehicles/Bus.h"

namespace content {

void DrivingScene::Build() {
    // The controller first; its GUI camera comes with the overlay below (all Awakes of
    // the scene run after the builder, so the reference is in place by then).
    engine::GameObject* controller = FlowScenes::BuildDrivingGame(nullptr);
    auto* game = controller->GetComponent<DrivingGame>();

    // The bus at the origin facing +Z; the first patch is laid under it on the first frame.
    BusParts bus = BuildPlayerBus(kBusName);
    DrivingCameras cameras = CreateDrivingCameras(bus.root->transform(), bus.car, bus.bus);
    WireBusEffects(bus, cameras.rear, cameras.inside);
    // The town's other car; it waits hidden, 5000 units above its place, until the bus
    // enters a patch. Not at the origin: 5000 units above it the free patches and buildings
    // are parked, and the waiting car would sit inside them, in contact with every one.
    AICarParts ai = BuildAICar();
    ai.root->transform()->SetPosition(engine::Vector3(0, 0, -500));

    // The overlay: lever, buttons and its camera, then the back button under that camera.
    OverlayControls controls = CreateOverlayControls(cameras);
    if (game)
        game->guiCamera = controls.guiCamera;
    else
        engine::Debug::LogError("DrivingScene: the controller has no DrivingGame");
    FlowScenes::BuildDrivingGameBackButton(controls.guiCamera);
    AdsContent::AddAdsSceneHandler();
    // The sign the child taps to pull in at a stop.
    BuildNewBusStopSign(controls.guiCamera);

    // The seating game's controller, before the stops that subscribe to it start, and the
    // pool that makes the passengers.
    engine::GameObject::Create("Minigame1Seating")->AddComponent<Minigame1Seating>();
    auto* pool = engine::GameObject::Create("DrivingGameAnimalPool")->AddComponent<DrivingGameAnimalPool>();
    for (const std::string& name : RegisterAnimalTemplates()) pool->prefabs.push_back({name});

    // Every patch parks itself when it starts; the controller lays the road.
    CreateRoadPatches();

    // Open country under the whole road, a little below the patches' own ground, so that a
    // bus that leaves the road drives on grass instead of hanging in the air.
    engine::GameObject* country =
        engine::CreatePrimitive(engine::PrimitiveType::Cube, engine::Color(0.33f, 0.55f, 0.27f), "Countryside");
    country->transform()->SetPosition({0, -0.3f, 0});
    country->transform()->SetLocalScale({20000.0f, 0.5f, 20000.0f});
    country->AddComponent<engine::BoxCollider>();
}

}  // namespace content
