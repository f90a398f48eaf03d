/*
 * Drives whole frames through a World and checks, from a shared text log, what the render system
 * reports to behaviours. Probe behaviours append a line for each callback they receive, so one
 * comparison of the log checks which callbacks ran, how often and in what order. The cases cover
 * visibility changes, camera order by depth, the draw hook between pre-render and post-render, and
 * callbacks that destroy objects, switch cameras off or throw. The probes write through a global
 * pointer that is set only while a fixture test runs.
 */
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderClasses.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Points at the running fixture's log from SetUp to TearDown and is null otherwise. The probes use
// it unchecked, so they belong only in tests built on RenderSystemTest.
std::vector<std::string>* gLog = nullptr;

class VisibilityProbe : public Behaviour {
public:
    void OnBecameVisible() override { gLog->push_back(name() + ":visible"); }
    void OnBecameInvisible() override { gLog->push_back(name() + ":invisible"); }
};

class RenderProbe : public Behaviour {
public:
    std::string label;
    void OnPreRender() override { gLog->push_back("pre " + label); }
    void OnPostRender() override { gLog->push_back("post " + label); }
};

class RenderSystemTest : public testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderr(false);
        // Clearing the captured messages lets a test expect an exact count, whatever earlier tests
        // logged.
        Debug::ClearCapture();
        RegisterRenderClasses();
        gLog = &log;
    }
    void TearDown() override { gLog = nullptr; }
    Camera* MakeCamera(const std::string& name, float depth) {
        auto* cam = GameObject::Create(name)->AddComponent<Camera>();
        cam->depth = depth;
        return cam;
    }
    std::vector<std::string> log;
    World world;
};

// The camera stays at the origin and sees along +Z, so z = 10 and z = 20 are in view and z = -10
// is not. Three frames in one state must still give a single log entry.
TEST_F(RenderSystemTest, VisibilityEventsOncePerChange) {
    MakeCamera("Cam", 0);
    GameObject* box = CreatePrimitive(PrimitiveType::Cube, Color::white(), "Box");
    box->AddComponent<VisibilityProbe>();
    box->transform()->SetPosition({0, 0, 10});
    auto* renderer = box->GetComponent<MeshRenderer>();

    world.StepFrames(3, kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"Box:visible"}));
    EXPECT_TRUE(renderer->isVisible());

    box->transform()->SetPosition({0, 0, -10});  // behind the camera
    world.StepFrames(3, kDt);
    box->transform()->SetPosition({0, 0, 20});
    world.StepFrames(2, kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"Box:visible", "Box:invisible", "Box:visible"}));

    // A disabled renderer is not visible; neither is one outside the culling mask.
    renderer->SetEnabled(false);
    world.Step(kDt);
    EXPECT_FALSE(renderer->isVisible());
    renderer->SetEnabled(true);
    box->SetLayer(4);
    // Clears bit 4 (value 16) and keeps the others, which matches layer 4 set on the box. The box
    // is enabled again but already masked out before the next step, so no further "visible" entry
    // may appear.
    Camera::allCameras()[0]->cullingMask = ~(1 << 4);
    world.StepFrames(2, kDt);
    EXPECT_EQ(log,
              (std::vector<std::string>{"Box:visible", "Box:invisible", "Box:visible", "Box:invisible"}));
}

TEST_F(RenderSystemTest, NoCameraMeansNothingIsVisible) {
    GameObject* box = CreatePrimitive(PrimitiveType::Cube, Color::white(), "Box");
    box->AddComponent<VisibilityProbe>();
    world.StepFrames(2, kDt);
    EXPECT_TRUE(log.empty());
    Camera* cam = MakeCamera("Cam", 0);
    box->transform()->SetPosition({0, 0, 5});
    world.Step(kDt);
    // Switching off the only camera must count as a visibility change, although the box itself did
    // not move.
    cam->SetEnabled(false);
    world.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"Box:visible", "Box:invisible"}));
}

// A visibility handler that destroys another renderer's object of the same pass.
class Destroyer : public Behaviour {
public:
    GameObject* victim = nullptr;
    void OnBecameVisible() override {
        gLog->push_back("destroyer visible");
        // Runs in the middle of the visibility pass, while the victim may still be waiting for its
        // own event.
        DestroyImmediate(victim);
    }
};

TEST_F(RenderSystemTest, HandlersMayDestroyOtherVisibleObjects) {
    MakeCamera("Cam", 0);
    GameObject* a = CreatePrimitive(PrimitiveType::Cube, Color::white(), "A");
    GameObject* b = CreatePrimitive(PrimitiveType::Cube, Color::white(), "B");
    b->AddComponent<VisibilityProbe>();
    // A's handler has to run before B's for the expected log: B is gone by then, so its probe
    // never writes "B:visible".
    a->AddComponent<Destroyer>()->victim = b;
    a->transform()->SetPosition({0, 0, 5});
    b->transform()->SetPosition({1, 0, 5});
    world.StepFrames(2, kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"destroyer visible"}));
}

TEST_F(RenderSystemTest, PreAndPostRenderInDepthOrderAroundTheDrawHook) {
    // Back is created first but has the greater depth, 2 against -1, so creation order would give
    // the wrong log.
    Camera* back = MakeCamera("Back", 2);
    Camera* front = MakeCamera("Front", -1);
    Camera* off = MakeCamera("Off", 0);
    off->SetEnabled(false);
    back->gameObject()->AddComponent<RenderProbe>()->label = "back";
    front->gameObject()->AddComponent<RenderProbe>()->label = "front";
    off->gameObject()->AddComponent<RenderProbe>()->label = "off";
    // A second probe on the same camera object shows that a disabled behaviour is skipped while
    // its enabled neighbour is still called.
    auto* quiet = back->gameObject()->AddComponent<RenderProbe>();
    quiet->label = "disabled";
    quiet->SetEnabled(false);

    world.Step(kDt);  // headless: no hook
    EXPECT_EQ(log, (std::vector<std::string>{"pre front", "post front", "pre back", "post back"}));

    log.clear();
    auto& system = world.System<RenderSystem>();
    // The hook logs the object's name ("Front") and the probes log their label ("front"), which
    // keeps the two sources apart in the log. The current camera is set only during a camera's
    // turn and is null again after the step.
    system.SetDrawHook([&](Camera& cam) {
        EXPECT_EQ(system.currentCamera(), &cam);
        log.push_back("draw " + cam.name());
    });
    world.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"pre front", "draw Front", "post front", "pre back", "draw Back",
                                             "post back"}));
    EXPECT_EQ(system.currentCamera(), nullptr);
}

class CameraSwitcher : public Behaviour {
public:
    Camera* other = nullptr;
    // Depth 0 renders before depth 1, so this runs when the other camera is already due in the
    // same frame. Whether a camera is enabled must therefore be checked at its turn, not only when
    // the frame's cameras are gathered.
    void OnPostRender() override {
        gLog->push_back("switch");
        other->SetEnabled(false);
    }
};

TEST_F(RenderSystemTest, ACameraSwitchedOffByAnEarlierCameraDoesNotRender) {
    Camera* first = MakeCamera("First", 0);
    Camera* second = MakeCamera("Second", 1);
    first->gameObject()->AddComponent<CameraSwitcher>()->other = second;
    second->gameObject()->AddComponent<RenderProbe>()->label = "second";
    world.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"switch"}));
}

class Thrower : public Behaviour {
public:
    void OnPreRender() override { throw std::runtime_error("boom in pre-render"); }
};

TEST_F(RenderSystemTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    Camera* cam = MakeCamera("Cam", 0);
    // The thrower is added ahead of the probe on the same object, so "pre cam" in the log proves
    // that the exception did not stop the remaining callbacks.
    cam->gameObject()->AddComponent<Thrower>();
    cam->gameObject()->AddComponent<RenderProbe>()->label = "cam";
    world.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"pre cam", "post cam"}));
    EXPECT_EQ(Debug::Count(LogType::Exception), 1);
    EXPECT_TRUE(Debug::Contains("boom in pre-render"));
}

}  // namespace
}  // namespace engine
