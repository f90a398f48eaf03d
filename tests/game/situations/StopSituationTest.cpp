/*
 * Follows a stop situation through its course: armed after the start-up guard, touched by the bus,
 * pulling it in on the lever, standing and released, or left again without a pull-in. The fixture
 * sets up the bus, its driving cameras, the lever and the camera button; most tests then call the
 * contact handlers and raise the bus's arrival by hand, so no real driving is needed. Record()
 * writes raised events into one list, which makes their order testable. The touched list, the
 * release memory and the class-wide events are static, so one situation can affect another.
 */
#include "game/situations/StopSituation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RegisterPhysicsClasses.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/GameClasses.h"
#include "game/controls/BusInsideCamera.h"
#include "game/controls/BusRearCamera.h"
#include "game/controls/CameraSwitchButton.h"
#include "game/controls/NewGearShifter.h"
#include "game/situations/BusStopCamera.h"
#include "game/vehicles/Bus.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using State = StopSituation::State;

GameObject* CameraObject(const char* name) {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<engine::Camera>();
    o->AddComponent<engine::AudioListener>();
    return o;
}

bool CameraOn(const engine::Component* c) {
    auto* cam = c->gameObject()->GetComponent<engine::Camera>();
    return cam && cam->enabled();
}

class StopSituationTest : public WorldTest {
protected:
    StopSituationTest() {
        engine::RegisterPhysicsClasses();
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
        // A fixed seed makes the camera picks repeat from run to run, which the counting test
        // below relies on.
        engine::Random::InitState(7);

        GameObject* busObject = GameObject::Create("Bus");
        busObject->transform()->SetPosition({0, 0, -20});
        bus = busObject->AddComponent<Bus>();
        inside = CameraObject("BusInsideCamera")->AddComponent<BusInsideCamera>();
        inside->ownCamera = inside->gameObject()->GetComponent<engine::Camera>();
        rear = CameraObject("BusRearCamera")->AddComponent<BusRearCamera>();
        rear->ownCamera = rear->gameObject()->GetComponent<engine::Camera>();
        // The bus is given its cameras, but the lever and the button are handed to nobody: a
        // situation has to find them itself.
        bus->insideCamera = inside;
        bus->rearCamera = rear;
        lever = GameObject::Create("Lever")->AddComponent<NewGearShifter>();
        button = GameObject::Create("CameraSwitchButton")->AddComponent<CameraSwitchButton>();
    }

    // The drive-in line runs 10 units along +Z from `at`. A cameraCount of 0 leaves the camera
    // list empty. Making a situation resets the release memory and the touched list, so call this
    // before setting up either of them.
    StopSituation* MakeSituation(int cameraCount = 1, const Vector3& at = {0, 0, 0}) {
        GameObject* o = GameObject::Create("Situation");
        o->transform()->SetPosition(at);
        GameObject* driveIn = GameObject::Create("DriveIn", o->transform());
        driveIn->transform()->SetLocalPosition({0, 0, 0});
        GameObject* stop = GameObject::Create("StopPoint", o->transform());
        stop->transform()->SetLocalPosition({0, 0, 10});
        auto* s = o->AddComponent<StopSituation>();
        s->driveInPoint = driveIn->transform();
        s->stopPoint = stop->transform();
        for (int i = 0; i < cameraCount; ++i) {
            GameObject* c = CameraObject("StopCamera");
            c->transform()->SetParent(o->transform(), false);
            s->cameras.emplace_back(c->AddComponent<BusStopCamera>());
        }
        return s;
    }

    // Starts the situation and lets the contact guard pass.
    void Arm() { Step(StopSituation::kStartupGuardFrames + 1); }

    // Calls the contact handler directly with the bus's transform, so the tests need neither
    // colliders nor physics steps; the trigger volume test covers the real path.
    void Enter(StopSituation* s) { s->OnBodyEnter(bus->transform()); }
    void Leave(StopSituation* s) { s->OnBodyExit(bus->transform()); }

    // Every event of the situation and its twins, in the order raised.
    void Record(StopSituation* s) {
        // The situation's own object owns the handlers. The class-wide ones note the events of any
        // situation, so a recorded "touchAny" need not come from s.
        GameObject* owner = s->gameObject();
        auto note = [this](const char* what) {
            return [this, what](StopSituation*) { events.push_back(what); };
        };
        s->onBusTouch.Add(owner, "t", note("touch"));
        s->onBusDrivingIn.Add(owner, "t", note("drivingIn"));
        s->onBusStopped.Add(owner, "t", note("stopped"));
        s->onBusLeave.Add(owner, "t", note("leave"));
        s->onAICarTouch.Add(owner, "t", note("aiTouch"));
        s->onBusRelease.Add(owner, "t", std::function<void()>([this] { events.push_back("release"); }));
        StopSituation::onBusTouchAny.Add(owner, "t", note("touchAny"));
        StopSituation::onBusDrivingInAny.Add(owner, "t", note("drivingInAny"));
        StopSituation::onBusStoppedAny.Add(owner, "t", note("stoppedAny"));
        StopSituation::onBusLeaveAny.Add(owner, "t", note("leaveAny"));
        StopSituation::onBusReleaseAny.Add(owner, "t", note("releaseAny"));
    }

    // Pull-in, the bus standing and the stopped events.
    void PullInAndStop(StopSituation* s) {
        // Raises the arrival by hand instead of letting the bus drive. The event must follow
        // DriveInBus(), which sets the bus going; the 60 frames are 1.2 s.
        s->DriveInBus();
        bus->onAutoDriveComplete.Raise();
        Step(60);  // past delayAfterStop
    }

    Bus* bus = nullptr;
    BusInsideCamera* inside = nullptr;
    BusRearCamera* rear = nullptr;
    NewGearShifter* lever = nullptr;
    CameraSwitchButton* button = nullptr;
    std::vector<std::string> events;
};

TEST_F(StopSituationTest, ContactsDuringTheFirstFiveFramesAreIgnored) {
    StopSituation* s = MakeSituation();
    GameObject* ai = GameObject::Create("AICar");
    s->aiTransform = ai->transform();
    Record(s);
    Step();
    // Tries a contact in every frame. While since is below kStartupGuardFrames nothing may happen,
    // and the frame where it is equal must already count, so a guard one frame too long or too
    // short fails.
    for (;;) {
        const int since = engine::Time::frameCount() - s->startFrameCount;
        s->OnBodyEnter(ai->transform());
        Enter(s);
        if (since < StopSituation::kStartupGuardFrames) {
            ASSERT_TRUE(events.empty()) << "frame " << since;
            ASSERT_EQ(s->state, State::Waiting);
        } else {
            EXPECT_EQ(since, StopSituation::kStartupGuardFrames);
            EXPECT_EQ(events, (std::vector<std::string>{"aiTouch", "touch", "touchAny"}));
            EXPECT_EQ(s->state, State::Entered);
            break;
        }
        Step();
    }
}

TEST_F(StopSituationTest, TouchAndLeaveWithoutTheLeverRaiseNoDriveIn) {
    StopSituation* s = MakeSituation();
    Record(s);
    Arm();
    Enter(s);
    EXPECT_EQ(s->state, State::Entered);
    EXPECT_TRUE(StopSituation::BusIsInsideAny());
    EXPECT_EQ(StopSituation::GetWhereBusIs(), s);
    Leave(s);
    EXPECT_EQ(s->state, State::Left);
    EXPECT_FALSE(StopSituation::BusIsInsideAny());
    EXPECT_EQ(events, (std::vector<std::string>{"touch", "touchAny", "leave", "leaveAny"}));
    // The lever no longer reaches a situation the bus has left.
    lever->onThrottleButtonToggle.Raise(false);
    EXPECT_EQ(events.size(), 4u);
    EXPECT_TRUE(bus->IsPlayerControlled());
}

TEST_F(StopSituationTest, ReenteringWhenLeftRaisesNothingButMovesToTheEndOfTheTouchedList) {
    StopSituation* a = MakeSituation(1, {0, 0, 0});
    StopSituation* b = MakeSituation(1, {0, 0, 30});
    Arm();
    Enter(a);
    Leave(a);
    // The bus enters b before anything is recorded, so a note can come only from the second entry
    // into a.
    Enter(b);
    Record(a);
    Enter(a);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(a->state, State::Left);
    ASSERT_EQ(StopSituation::currentlyTouchedSituations.size(), 2u);
    EXPECT_EQ(StopSituation::currentlyTouchedSituations[0].Get(), b);
    EXPECT_EQ(StopSituation::currentlyTouchedSituations[1].Get(), a);
    // The list now reads b, a. Being last is not enough to be where the bus is: a is still in the
    // state Left, so the answer is b.
    EXPECT_EQ(StopSituation::GetWhereBusIs(), b);
}

TEST_F(StopSituationTest, SwitchedOffOrForeignBodiesAreNotTouches) {
    StopSituation* s = MakeSituation();
    Record(s);
    Arm();
    s->Toggle(false);
    Enter(s);
    s->Toggle(true);
    s->OnBodyEnter(GameObject::Create("Stranger")->transform());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(s->state, State::Waiting);
    EXPECT_FALSE(StopSituation::BusIsInsideAny());
}

TEST_F(StopSituationTest, TheLeverPulledDownPullsTheBusInAndPushedUpDoesNothing) {
    StopSituation* s = MakeSituation();
    Record(s);
    Arm();
    Enter(s);
    // The event's argument is true for up and false for down; only down pulls in.
    lever->onThrottleButtonToggle.Raise(true);
    EXPECT_EQ(events, (std::vector<std::string>{"touch", "touchAny"}));
    lever->onThrottleButtonToggle.Raise(false);
    EXPECT_EQ(events, (std::vector<std::string>{"touch", "touchAny", "drivingIn", "drivingInAny"}));
    EXPECT_FALSE(s->on);
    EXPECT_FALSE(bus->IsPlayerControlled());
    EXPECT_TRUE(bus->IsAutoDriving());
    // Unsubscribed by the pull-in: the lever cannot start a second one.
    lever->onThrottleButtonToggle.Raise(false);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(StopSituationTest, ASecondSubscriptionToTheLeverIsHarmless) {
    StopSituation* s = MakeSituation();
    Record(s);
    Arm();
    Enter(s);
    // The patch is attached again while the bus is still inside, and the bus enters anew.
    s->OnPatchActiveChange(nullptr, true);
    Enter(s);
    EXPECT_EQ(std::count(events.begin(), events.end(), "touch"), 2);
    lever->onThrottleButtonToggle.Raise(false);
    EXPECT_EQ(std::count(events.begin(), events.end(), "drivingIn"), 1);
}

TEST_F(StopSituationTest, DontWaitForStopPullsInWithinTheTouch) {
    StopSituation* s = MakeSituation();
    s->dontWaitForStop = true;
    Record(s);
    Arm();
    Enter(s);
    EXPECT_EQ(events, (std::vector<std::string>{"touch", "touchAny", "drivingIn", "drivingInAny"}));
    EXPECT_TRUE(s->IsHoldingBus());
}

TEST_F(StopSituationTest, PullInPlacesTheBusOnTheLineAndTargetsTheStop) {
    // The line runs from z 0 to z 10 at x 0. Without exact points the bus at (1.5, 0, -3) is moved
    // on to z 0 but keeps its x, and the target gets the same 1.5, which makes (1.5, 0, 10). With
    // exact points the same bus is set on the drive-in point itself and heads for the stop point
    // itself.
    const struct {
        bool exact;
        Vector3 busAt;
        Vector3 placed;
        Vector3 target;
    } cases[] = {
        // Half a lane beside the line: stays beside it and stops level with the stop point.
        {false, {1.5f, 0, -3}, {1.5f, 0, 0}, {1.5f, 0, 10}},
        // Already past the drive-in point: not pulled back, and still stops level with the stop.
        {false, {-2, 0, 4}, {-2, 0, 4}, {-2, 0, 10}},
        {true, {1.5f, 0, -3}, {0, 0, 0}, {0, 0, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exact ? "exact" : "offset");
        StopSituation* s = MakeSituation();
        s->useExactPoints = c.exact;
        Arm();
        bus->transform()->SetPosition(c.busAt);
        // Turned 35 degrees off the line, so the later check that forward is +Z shows that the
        // pull-in sets the heading too.
        bus->transform()->SetRotation(engine::Quat::Euler(0, 35, 0));
        s->DriveInBus();
        const Vector3 p = bus->transform()->position();
        const Vector3 f = bus->transform()->forward();
        EXPECT_NEAR(p.x, c.placed.x, 1e-4f);
        EXPECT_NEAR(p.y, c.placed.y, 1e-4f);
        EXPECT_NEAR(p.z, c.placed.z, 1e-4f);
        EXPECT_NEAR(f.z, 1.0f, 1e-5f);
        EXPECT_NEAR(bus->autoDriveTarget.x, c.target.x, 1e-4f);
        EXPECT_NEAR(bus->autoDriveTarget.z, c.target.z, 1e-4f);
        engine::DestroyImmediate(s->gameObject());
    }
}

TEST_F(StopSituationTest, PullInHidesTheControlsAndSwitchesToTheStopCamera) {
    StopSituation* s = MakeSituation();
    Arm();
    // Exactly one driving camera is on here, so insideCameraWasActive has a definite answer; it
    // must hold the state from before the pull-in, which switches that camera off.
    inside->Toggle(true);
    rear->Toggle(false);
    s->DriveInBus();
    EXPECT_TRUE(s->insideCameraWasActive);
    EXPECT_FALSE(inside->IsOn());
    EXPECT_FALSE(CameraOn(rear));
    ASSERT_TRUE(s->stopCamera);
    EXPECT_TRUE(s->stopCamera->on);
    EXPECT_TRUE(CameraOn(s->stopCamera.Get()));
    EXPECT_FALSE(lever->on);  // hidden after the inside camera showed it
    EXPECT_FALSE(button->on);
    // The situation found both controls itself; MakeSituation() does not set them.
    EXPECT_EQ(s->cameraButton.Get(), button);
    EXPECT_EQ(s->throttleButton.Get(), lever);
}

TEST_F(StopSituationTest, TheBusStandingRaisesStoppedAfterTheDelay) {
    const struct {
        // With false the stop camera goes off once the bus has stopped; with true it stays on past
        // the stopped events.
        bool keepCameraOn;
        bool cameraOnAfter;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keepCameraOn);
        events.clear();
        StopSituation* s = MakeSituation();
        s->keepCameraOn = c.keepCameraOn;
        // Frames are 0.02 s: 45 after the arrival make 0.9 s, short of this delay, and the 10 more
        // make 1.1 s.
        s->delayAfterStop = 1.0f;
        Record(s);
        Arm();
        s->DriveInBus();
        bus->onAutoDriveComplete.Raise();
        Step(45);  // 0.9 s
        EXPECT_EQ(std::count(events.begin(), events.end(), "stopped"), 0);
        Step(10);
        EXPECT_EQ(std::count(events.begin(), events.end(), "stopped"), 1);
        EXPECT_EQ(events.back(), "stoppedAny");
        EXPECT_EQ(s->stopCamera->on, c.cameraOnAfter);
        // A later completion of the bus is not this situation's any more.
        bus->onAutoDriveComplete.Raise();
        Step(60);
        EXPECT_EQ(std::count(events.begin(), events.end(), "stopped"), 1);
        engine::DestroyImmediate(s->gameObject());
        Record(MakeSituation());  // the destroyed situation cleared the class-wide twins
        events.clear();
    }
}

TEST_F(StopSituationTest, ReleaseChoosesTheDrivingCamera) {
    // The expected camera follows in this order: without an earlier release it is the rear one
    // whatever the rest says; otherwise switchOnRelease true gives the opposite of insideAtPullIn,
    // and false gives insideAtPullIn back. So {true, true, false} ends inside and {true, false,
    // false} ends at the rear.
    const struct {
        bool releasedBefore;
        bool switchOnRelease;
        bool insideAtPullIn;
        bool insideAfter;
    } cases[] = {
        // The first release of the scene always brings the rear camera.
        {false, true, true, false},
        {false, false, true, false},
        // Never tapped: the other camera than at the pull-in.
        {true, true, true, false},
        {true, true, false, true},
        // Tapped once: the camera of the pull-in.
        {true, false, true, true},
        {true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.releasedBefore << c.switchOnRelease << c.insideAtPullIn);
        StopSituation* s = MakeSituation();
        Arm();
        // Set after MakeSituation(), which clears the release memory; otherwise the rows with an
        // earlier release would test the first one again.
        StopSituation::anyWasReleasedBefore = c.releasedBefore;
        StopSituation::switchDrivingCameraOnRelease = c.switchOnRelease;
        inside->Toggle(c.insideAtPullIn);
        rear->Toggle(!c.insideAtPullIn);
        PullInAndStop(s);
        s->Release();
        EXPECT_EQ(inside->IsOn(), c.insideAfter);
        EXPECT_EQ(CameraOn(rear), !c.insideAfter);
        EXPECT_TRUE(StopSituation::anyWasReleasedBefore);
        EXPECT_TRUE(bus->IsPlayerControlled());
        EXPECT_TRUE(lever->on);
        EXPECT_TRUE(button->on);
        EXPECT_FALSE(s->stopCamera->on);
        engine::DestroyImmediate(s->gameObject());
    }
}

TEST_F(StopSituationTest, ReleaseLogsAndRaisesReleaseThenTheTwin) {
    StopSituation* s = MakeSituation();
    Arm();
    inside->Toggle(false);
    PullInAndStop(s);
    Record(s);
    // The value captured at the pull-in, not the camera's state now.
    inside->Toggle(true);
    engine::Debug::ClearCapture();
    s->Release();
    EXPECT_TRUE(engine::Debug::Contains("StopSituation.Release() False"));
    EXPECT_EQ(events, (std::vector<std::string>{"release", "releaseAny"}));
    // on and state stay as they were: the owner arms the situation again.
    EXPECT_FALSE(s->on);
}

TEST_F(StopSituationTest, ReleaseWithoutAPullInIsHarmless) {
    StopSituation* s = MakeSituation();
    Record(s);
    Arm();
    rear->Toggle(false);
    inside->Toggle(true);
    lever->ToggleVisible(true);
    // No bus is held here, so the call must leave cameras and memory alone. Marking a release now
    // would make the next real one count as a later one and could choose another camera.
    s->Release();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(StopSituation::anyWasReleasedBefore);
    EXPECT_TRUE(inside->IsOn());
    EXPECT_FALSE(CameraOn(rear));
    // A second release after a real one is the same.
    PullInAndStop(s);
    s->Release();
    events.clear();
    s->Release();
    EXPECT_TRUE(events.empty());
}

TEST_F(StopSituationTest, AnEmptyCameraListPullsInAndReleasesWithoutAStopCamera) {
    StopSituation* s = MakeSituation(0);
    Record(s);
    Arm();
    EXPECT_EQ(s->GetRandomCamera(), nullptr);
    PullInAndStop(s);
    EXPECT_FALSE(s->stopCamera);
    s->Release();
    // The whole chain of events must come without a stop camera, and since this is the scene's
    // first release, the rear camera comes on.
    EXPECT_EQ(events, (std::vector<std::string>{"drivingIn", "drivingInAny", "stopped", "stoppedAny",
                                                "release", "releaseAny"}));
    EXPECT_TRUE(CameraOn(rear));
}

TEST_F(StopSituationTest, EachStopCameraIsPickedWithTheSameChance) {
    StopSituation* s = MakeSituation(3);
    Arm();
    std::vector<int> picks(3, 0);
    for (int i = 0; i < 3000; ++i) {
        BusStopCamera* c = s->GetRandomCamera();
        for (int k = 0; k < 3; ++k)
            picks[static_cast<size_t>(k)] += s->cameras[static_cast<size_t>(k)].Get() == c;
    }
    // 3000 picks over 3 cameras give 1000 each on average, with a standard deviation of about 26,
    // so bounds 150 away leave ample room for chance but catch a lopsided pick.
    for (int k = 0; k < 3; ++k) {
        EXPECT_GT(picks[static_cast<size_t>(k)], 850);
        EXPECT_LT(picks[static_cast<size_t>(k)], 1150);
    }
    StopSituation* single = MakeSituation(1);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(single->GetRandomCamera(), single->cameras[0].Get());
}

TEST_F(StopSituationTest, DestroyingOneSituationEmptiesTheClassWideEvents) {
    StopSituation* a = MakeSituation();
    StopSituation* b = MakeSituation(1, {0, 0, 30});
    int heard = 0;
    GameObject* listener = GameObject::Create("listener");
    StopSituation::onBusTouchAny.Add(
        listener, "n", std::function<void(StopSituation*)>([&heard](StopSituation*) { ++heard; }));
    Arm();
    // Destroying a clears the class-wide events for b as well, although the listener's own object
    // stays alive. Code that listens class-wide has to subscribe again afterwards.
    engine::DestroyImmediate(a->gameObject());
    Enter(b);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(b->state, State::Entered);
}

TEST_F(StopSituationTest, StartResetsTheReleaseMemoryAndTheTouchedList) {
    StopSituation* a = MakeSituation();
    Arm();
    Enter(a);
    StopSituation::anyWasReleasedBefore = true;
    // No frame is stepped after this: making the new situation is enough to reset both, even while
    // the bus is still inside a.
    MakeSituation(1, {0, 0, 40});
    EXPECT_FALSE(StopSituation::anyWasReleasedBefore);
    EXPECT_TRUE(StopSituation::currentlyTouchedSituations.empty());
}

TEST_F(StopSituationTest, TheBusEnteringTheTriggerVolumeIsATouch) {
    StopSituation* s = MakeSituation();
    // This test takes the real way through the physics. The volume is 4 units deep around the
    // situation, so a bus 30 units back is well clear of it and one at the origin is inside.
    auto* volume = s->gameObject()->AddComponent<engine::BoxCollider>();
    volume->SetSize({4, 4, 4});
    volume->SetIsTrigger(true);
    auto* busBox = bus->gameObject()->AddComponent<engine::BoxCollider>();
    busBox->SetSize({2, 2, 4});
    auto* body = bus->gameObject()->AddComponent<engine::Rigidbody>();
    // The test moves the bus by its transform; a kinematic body goes along without being pushed by
    // forces, and gives the physics a body to report contacts for.
    body->SetIsKinematic(true);
    Record(s);
    Arm();
    // The bus starts at the origin, inside the volume while the guard lasts: no touch.
    EXPECT_EQ(s->state, State::Waiting);
    bus->transform()->SetPosition({0, 0, -30});
    Step(3);
    EXPECT_TRUE(events.empty());
    bus->transform()->SetPosition({0, 0, 0});
    Step(3);
    EXPECT_EQ(s->state, State::Entered);
    bus->transform()->SetPosition({0, 0, -30});
    Step(3);
    EXPECT_EQ(s->state, State::Left);
    EXPECT_EQ(events, (std::vector<std::string>{"touch", "touchAny", "leave", "leaveAny"}));
}

TEST_F(StopSituationTest, StopCameraLooksAtTheBusWhileOn) {
    StopSituation* s = MakeSituation();
    Arm();
    BusStopCamera* cam = s->cameras[0].Get();
    cam->transform()->SetPosition({10, 2, 0});
    s->DriveInBus();
    // The frame lets the camera turn to the bus; the direction is measured afterwards, against the
    // position the bus then has.
    Step();
    const Vector3 toBus = glm::normalize(bus->transform()->position() - cam->transform()->position());
    // Both are unit vectors, so a dot product above 0.999 means an angle below about 2.6 degrees.
    EXPECT_GT(glm::dot(cam->transform()->forward(), toBus), 0.999f);
}

}  // namespace

namespace {

// A bay beside the road: the drive-in line runs from the road (x 0) into the bay (x 3),
// the stop point facing along the road (+Z).
class StopBayPullInTest : public StopSituationTest {
protected:
    StopSituation* MakeBay() {
        StopSituation* s = MakeSituation();
        // Only the position changes, so the stop point still faces +Z while the line to it leans
        // about 17 degrees towards the bay (3 across on 10 along).
        s->stopPoint->SetLocalPosition({3, 0, 10});
        return s;
    }
};

TEST_F(StopBayPullInTest, TheBusPullsIntoTheBayFromEitherSideWithoutTurningRound) {
    // The near bus heads +Z from 4 units before the drive-in point. The far one heads -Z from z
    // 16, which is 6 units beyond the stop point, so the drive-in line points nearly against it.
    const struct {
        const char* name;
        Vector3 busAt;
        float busYaw;
    } cases[] = {{"from the near side", {0, 0, -4}, 0.0f}, {"from the far side", {0, 0, 16}, 180.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StopSituation* s = MakeBay();
        Arm();
        bus->transform()->SetPosition(c.busAt);
        bus->transform()->SetRotation(engine::Quat::Euler(0, c.busYaw, 0));
        // Taken before the pull-in as the measure for the turn: a dot product above 0.9 means less
        // than about 26 degrees. Putting the far bus on the drive-in line would give about -0.96.
        const Vector3 before = bus->transform()->forward();
        s->DriveInBus();
        // Into the bay, not turned round onto the drive-in line.
        EXPECT_GT(engine::Vec3::Dot(before, bus->transform()->forward()), 0.9f);
        EXPECT_GT(bus->transform()->forward().x, 0.1f);
        EXPECT_NEAR(bus->autoDriveTarget.x, 3.0f, 1.2f);
        EXPECT_NEAR(bus->autoDriveTarget.z, 10.0f, 1.5f);
        // Not moved back along the road either.
        const float along = engine::Vec3::Dot(bus->transform()->position() - c.busAt, before);
        EXPECT_GT(along, -0.5f);
        engine::DestroyImmediate(s->gameObject());
    }
}

TEST_F(StopBayPullInTest, ReleaseLeavesTheBusOnTheRoadsHeading) {
    for (float yaw : {0.0f, 180.0f}) {
        SCOPED_TRACE(yaw);
        StopSituation* s = MakeBay();
        Arm();
        bus->transform()->SetPosition(yaw == 0.0f ? Vector3(0, 0, -4) : Vector3(0, 0, 16));
        bus->transform()->SetRotation(engine::Quat::Euler(0, yaw, 0));
        s->DriveInBus();
        bus->onAutoDriveComplete.Raise();
        Step(60);
        s->Release();
        const Vector3 f = bus->transform()->forward();
        EXPECT_NEAR(f.x, 0.0f, 1e-4f);
        // The stop point faces +Z in both rounds, so for 180 the heading must come from the way
        // the bus arrived and not from the stop point.
        EXPECT_NEAR(f.z, yaw == 0.0f ? 1.0f : -1.0f, 1e-4f);
        engine::DestroyImmediate(s->gameObject());
    }
}

}  // namespace
