// Bullet is told only about what moved: objects that rest for many steps (static
// colliders, sleeping kinematic bodies, satellites of a body) keep their boxes until the
// physics system moves them. Each case lets everything rest, makes one change, and
// checks what the volume hears in the steps after it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::ContactRecorder;
using physics_test::MakeBox;
using physics_test::MakeSphere;
using Log = std::vector<std::string>;

namespace {

// Volume: a static trigger at the origin. Ball: a kinematic sphere off it. Carrier: a
// kinematic body off it whose trigger child Sensor is a satellite. Crate: a dynamic box
// resting (and soon asleep) on a static Pad at x = -10.
struct Scene {
    GameObject* volume;
    GameObject* ball;
    GameObject* carrier;
    GameObject* sensor;
    GameObject* crate;
    GameObject* pad;
};

struct RestCase {
    const char* name;
    std::function<void(Scene&)> change;
    Log volume;  // in the first step after the change
    Log crate;   // what the crate hears in that step
};

class ContactSyncTest : public WorldTest, public testing::WithParamInterface<RestCase> {};

TEST_P(ContactSyncTest, AChangeAfterALongRestIsSeen) {
    Scene s;
    s.volume = MakeBox("Volume", Vector3(0), Vector3(2), true);
    auto* volumeLog = s.volume->AddComponent<ContactRecorder>();
    s.ball = MakeSphere("Ball", Vector3(5, 0, 0), 0.25f);
    s.ball->AddComponent<Rigidbody>()->SetIsKinematic(true);
    s.carrier = GameObject::Create("Carrier");
    s.carrier->transform()->SetPosition({0, 0, 6});
    s.carrier->AddComponent<Rigidbody>()->SetIsKinematic(true);
    s.sensor = MakeBox("Sensor", Vector3(0, 0, 6), Vector3(0.5f), true);
    s.sensor->transform()->SetParent(s.carrier->transform(), true);
    s.pad = MakeBox("Pad", Vector3(-10, -0.5f, 0), Vector3(4, 1, 4));
    s.crate = MakeBox("Crate", Vector3(-10, 0.25f, 0), Vector3(0.5f));
    s.crate->AddComponent<Rigidbody>();
    auto* crateLog = s.crate->AddComponent<ContactRecorder>();
    Step(200);  // long enough for the crate to fall asleep
    ASSERT_TRUE(s.crate->GetComponent<Rigidbody>()->IsSleeping());
    ASSERT_TRUE(volumeLog->Take().empty());
    crateLog->Take();

    GetParam().change(s);
    Step();
    EXPECT_EQ(volumeLog->Take(), GetParam().volume);
    Log crateHeard;
    for (const std::string& line : crateLog->Take())
        if (line != "CollisionStay Pad")
            crateHeard.push_back(line);
    EXPECT_EQ(crateHeard, GetParam().crate);
}

const RestCase kRestCases[] = {
    {"NothingChanged", [](Scene&) {}, {}, {}},
    {"RestingBallMovedIn", [](Scene& s) { s.ball->transform()->SetPosition({0.5f, 0, 0}); }, {"TriggerEnter Ball"},
     {}},
    {"StaticVolumeMovedOntoTheRestingBall", [](Scene& s) { s.volume->transform()->SetPosition({5, 0, 0}); },
     {"TriggerEnter Ball"}, {}},
    {"CarrierTeleportedBringsItsSensor", [](Scene& s) { s.carrier->transform()->SetPosition({0, 0, 0.5f}); },
     {"TriggerEnter Sensor"}, {}},
    {"SensorMovedOnItsRestingCarrier", [](Scene& s) { s.sensor->transform()->SetLocalPosition({0, 0, -5.5f}); },
     {"TriggerEnter Sensor"}, {}},
    {"VolumeMovedOverTheSleepingCrate", [](Scene& s) { s.volume->transform()->SetPosition({-10, 0.25f, 0}); },
     {"TriggerEnter Crate"}, {"TriggerEnter Volume"}},
    {"BallPutOnTheSleepingCrate",
     [](Scene& s) {
         s.ball->transform()->SetPosition({-10, 0.7f, 0});
         s.ball->GetComponent<Rigidbody>()->SetIsKinematic(false);
     },
     {}, {"CollisionEnter Ball"}},
};

INSTANTIATE_TEST_SUITE_P(Changes, ContactSyncTest, testing::ValuesIn(kRestCases),
                         [](const testing::TestParamInfo<RestCase>& info) { return std::string(info.param.name); });

// Who hears a contact is worked out once per state change: a listener added or removed
// while a pair stays in touch, on the collider's object or on its body's, hears from the
// next step on, or no more.
class StayListener : public Behaviour {
public:
    int stays = 0;
    void OnTriggerStay(Collider*) override { ++stays; }
};

using ContactReceiverTest = WorldTest;

TEST_F(ContactReceiverTest, ListenersAddedOrRemovedDuringAContactHearTheNextStep) {
    MakeBox("Volume", Vector3(0), Vector3(2), true);
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* ball = MakeSphere("Ball", Vector3(0.5f, 0, 0), 0.25f);
    ball->transform()->SetParent(carrier->transform(), true);
    Step(3);  // touching, nobody listening

    auto* onBall = ball->AddComponent<StayListener>();
    Step();
    EXPECT_EQ(onBall->stays, 1);
    auto* onCarrier = carrier->AddComponent<StayListener>();
    Step();
    EXPECT_EQ(onBall->stays, 2);
    EXPECT_EQ(onCarrier->stays, 1);
    Destroy(onBall);
    Step(2);
    EXPECT_EQ(onCarrier->stays, 3);
    // Off its body: the carrier's listener no longer hears the ball.
    ball->transform()->SetParent(nullptr, true);
    ball->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Step(2);
    EXPECT_EQ(onCarrier->stays, 3);
    auto* again = ball->AddComponent<StayListener>();
    Step();
    EXPECT_EQ(again->stays, 1);
}

}  // namespace
