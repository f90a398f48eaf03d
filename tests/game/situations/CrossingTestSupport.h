#pragma once
// A small driving world for the crossing tests: the bus with its cameras, the lever and
// the camera button, a patch, and situations under it that pull the bus in for real.
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/RegisterPhysicsClasses.h"
#include "engine/render/Camera.h"
#include "game/GameClasses.h"
#include "game/controls/BusInsideCamera.h"
#include "game/controls/BusRearCamera.h"
#include "game/controls/CameraSwitchButton.h"
#include "game/controls/NewGearShifter.h"
#include "game/road/Patch.h"
#include "game/situations/BusStopCamera.h"
#include "game/situations/StopSituation.h"
#include "game/vehicles/Bus.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"

namespace crossing_test {

using engine::GameObject;
using engine::Vector3;

inline GameObject* CameraObject(const char* name) {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<engine::Camera>();
    o->AddComponent<engine::AudioListener>();
    return o;
}

inline int CountLog(engine::LogType type, const std::string& text) {
    int n = 0;
    for (const auto& e : engine::Debug::Captured())
        if (e.type == type && e.message.find(text) != std::string::npos)
            ++n;
    return n;
}

// A clip that swings "property" of the object at "path" from rest to swung at half and
// back at its end, with an event at each of the two points (either may be left out).
inline engine::AnimationClipPtr SwingClip(const std::string& path, const std::string& property, float half,
                                          const char* midEvent, const char* endEvent) {
    auto clip = engine::AnimationClip::Create("Swing");
    clip->SetCurve(path, property, engine::AnimationCurve::Linear({{0.0f, 0.0f}, {half, 80.0f}, {2 * half, 0.0f}}));
    if (midEvent)
        clip->AddEvent(half, midEvent);
    if (endEvent)
        clip->AddEvent(2 * half, endEvent);
    clip->wrapMode = engine::WrapMode::Once;
    return clip;
}

inline engine::AudioSource* Sound(engine::Transform* parent, const std::string& name) {
    GameObject* g = GameObject::Create(name, parent);
    auto* s = g->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    // A long silent clip, so that a started sound stays playing for the test.
    s->SetClip(engine::AudioClip::Create(name, 1000 * 200, 1, 1000));
    return s;
}

class CrossingTest : public WorldTest {
protected:
    CrossingTest() {
        engine::RegisterPhysicsClasses();
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
        engine::Random::InitState(11);
        engine::Debug::ClearCapture();
        GameObject* busObject = GameObject::Create("Bus");
        busObject->transform()->SetPosition({0, 0, -30});
        bus = busObject->AddComponent<Bus>();
        auto* inside = CameraObject("BusInsideCamera")->AddComponent<BusInsideCamera>();
        inside->ownCamera = inside->gameObject()->GetComponent<engine::Camera>();
        auto* rear = CameraObject("BusRearCamera")->AddComponent<BusRearCamera>();
        rear->ownCamera = rear->gameObject()->GetComponent<engine::Camera>();
        bus->insideCamera = inside;
        bus->rearCamera = rear;
        GameObject::Create("Lever")->AddComponent<NewGearShifter>();
        GameObject::Create("CameraSwitchButton")->AddComponent<CameraSwitchButton>();
        patchObject = GameObject::Create("CrossingPatch");
        patch = patchObject->AddComponent<Patch>();
    }

    // A situation under the patch; its drive-in line runs 10 units along `forward` to stop.
    StopSituation* MakeSituation(const std::string& name, const Vector3& stop, const Vector3& forward,
                                 StopSituation::SituationType type) {
        GameObject* o = GameObject::Create(name, patchObject->transform());
        auto* s = o->AddComponent<StopSituation>();
        s->situationType = type;
        GameObject* driveIn = GameObject::Create("DriveIn", o->transform());
        driveIn->transform()->SetPosition(stop - forward * 10.0f);
        GameObject* stopNode = GameObject::Create("StopPoint", o->transform());
        stopNode->transform()->SetPosition(stop);
        s->driveInPoint = driveIn->transform();
        s->stopPoint = stopNode->transform();
        s->dontWaitForStop = true;
        s->keepCameraOn = true;
        GameObject* c = CameraObject("StopCamera");
        c->transform()->SetParent(o->transform(), false);
        s->cameras.emplace_back(c->AddComponent<BusStopCamera>());
        s->onBusRelease.Add(o, "count", std::function<void()>([this] { ++releases; }));
        return s;
    }

    // The patch attached (arms its situations) after the contact guard.
    void Attach() {
        Step(StopSituation::kStartupGuardFrames + 1);
        patch->onActiveChange.Raise(patch, true);
    }
    // The bus touches the situation (which pulls it in at once) and stands after the
    // auto-drive; onBusStopped comes delayAfterStop later.
    void DriveIn(StopSituation* s) {
        s->OnBodyEnter(bus->transform());
        bus->onAutoDriveComplete.Raise();
    }
    // Steps until `done` holds or `seconds` of game time pass; the seconds it took.
    float StepUntil(const std::function<bool()>& done, float seconds) {
        const int n = static_cast<int>(seconds / kFrameDt + 0.5f);
        for (int i = 0; i < n; ++i) {
            if (done())
                return i * kFrameDt;
            Step();
        }
        return done() ? seconds : -1.0f;
    }

    Bus* bus = nullptr;
    GameObject* patchObject = nullptr;
    Patch* patch = nullptr;
    int releases = 0;
};

}  // namespace crossing_test
