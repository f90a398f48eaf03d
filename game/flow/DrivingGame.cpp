#include "game/flow/DrivingGame.h"

#include "engine/core/Strings.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/flow/MusicSupplier.h"
#include "game/flow/TovikBusLoader.h"
#include "game/flow/SaveGame.h"
#include "game/road/Patch.h"
#include "game/vehicles/Bus.h"
#include "game/situations/BusStop.h"
#include "minigames/seating/SeatingGameDrag.h"
#include "toolkit/audio/MusicManager.h"
#include "toolkit/input/InputDetectorBehaviour.h"

using engine::Application;

namespace {

std::string LowerDeviceModel() {
    return engine::ToLowerAscii(engine::SystemInfo::deviceModel());
}


}  // namespace

void DrivingGame::Awake() {
    MusicManager::SetClipNameSupplier(MusicSupplier::Supplier());
    // The supplier gives no clip for the empty name; the bus radio starts the driving music.
    MusicManager::StartMusicFor("");
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    switch (Application::platform()) {
        case Application::Platform::IPhone:
            // Phones steer by tilt, iPads by drag.
            steeringMode = LowerDeviceModel().find("iphone") != std::string::npos ? SteeringMode::Tilt
                                                                                  : SteeringMode::Drag;
            break;
        case Application::Platform::Editor:
            steeringMode = editorSteeringMode;
            break;
        default:
            break;
    }
}

void DrivingGame::Start() {
    if (Application::isEditor())
        Application::SetRunInBackground(true);
    engine::Debug::Log("devicemodel " + LowerDeviceModel());
    // The seated passengers come back before the road is placed.
    SeatingGameDrag::Load();
}

void DrivingGame::Update() {
    if (initialized)
        return;
    initialized = true;
    FirstFrameSetUp();
}

void DrivingGame::FirstFrameSetUp() {
    if (!subscribed_) {
        TovikBusLoader::onLoad.Add(this, &DrivingGame::OnLoad);
        subscribed_ = true;
    }
    InputDetectorBehaviour::considerOnlyColliderWithScriptAttached = true;
    const int layer = engine::LayerMask::NameToLayer(TouchLayerName);
    if (layer >= 0 && layer < 32)
        InputDetectorBehaviour::mask = static_cast<int>(1u << layer);
    else
        engine::Debug::LogError(std::string("DrivingGame: no layer \"") + TouchLayerName +
                                "\"; touches keep all layers");
    Application::SetTargetFrameRate(kTargetFrameRate);
    if (auto* cam = guiCamera.Get()) {
        InputDetectorBehaviour::AddExclusiveCamera(cam);
        exclusiveCameraAdded_ = true;
    }
    const bool editor = Application::isEditor();
    const bool hadLayout = SaveGame::Load("patchglobal") != nullptr;
    BusStop* stop = Patch::PlaceFirst(engine::Vector3(0, 0, -4), engine::Vector3(0, 0, 1),
                                      editor ? editorForceStartPatch.Get() : nullptr,
                                      editor ? editorForceEntryPoint : -1);
    // A fresh road is laid at the origin: a bus pose kept from an earlier drive (the menu
    // empties the road's record, not what the bus writes as it goes) would put the bus
    // beside it on the grass.
    if (!hadLayout || stop)
        if (Bus* bus = Bus::GetInstance())
            bus->SetPosition(engine::Vector3(0), engine::Vector3(0, 0, 1));
    // A fresh drive begins with the bus pulling into the stop the road chose.
    if (stop)
        stop->ImmediateDriveIn();
}

void DrivingGame::OnLoad(bool /*isDrivingGame*/) {
    Patch::Save();
    SeatingGameDrag::Save();
}

void DrivingGame::OnDestroy() {
    if (exclusiveCameraAdded_) {
        if (auto* cam = guiCamera.Get())
            InputDetectorBehaviour::RemoveExclusiveCamera(cam);
        exclusiveCameraAdded_ = false;
    }
    if (subscribed_) {
        TovikBusLoader::onLoad.Remove(this, &DrivingGame::OnLoad);
        subscribed_ = false;
    }
}

void DrivingGame::describe(engine::ClassBuilder<DrivingGame>&) {}

void DrivingGame::ResetClassState() {
    steeringMode = SteeringMode::Drag;
}
