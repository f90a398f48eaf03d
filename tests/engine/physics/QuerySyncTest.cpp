// Queries sync Bullet only when something changed since the last one; each change
// below, made right after a query, must show in the next query of the same frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::MakeBox;

namespace {

const Ray kRay(Vector3(0, 0, -10), Vec3::forward);

// Target on the ray at the origin; Aside off it, the child of Holder; a free Body; a
// kinematic Carrier whose trigger child Sensor is off the ray too.
struct Objects {
    GameObject* target;
    GameObject* holder;
    GameObject* aside;
    GameObject* body;
    GameObject* carrier;
    GameObject* sensor;
};

struct SyncCase {
    const char* name;
    std::function<void(Objects&)> change;
    const char* expected;  // first hit along the ray, nullptr for none
};

class QuerySyncTest : public WorldTest, public testing::WithParamInterface<SyncCase> {};

std::string FirstHit() {
    RaycastHit hit;
    if (!Physics::Raycast(kRay, hit))
        return "none";
    return hit.collider()->gameObject()->name();
}

TEST_P(QuerySyncTest, TheNextQuerySeesTheChange) {
    Objects s;
    s.target = MakeBox("Target", Vector3(0), Vector3(1));
    s.holder = GameObject::Create("Holder");
    s.holder->transform()->SetPosition({5, 0, 0});
    s.aside = MakeBox("Aside", Vector3(5, 0, -3), Vector3(1));
    s.aside->transform()->SetParent(s.holder->transform(), true);
    s.body = MakeBox("Body", Vector3(-5, 0, 0), Vector3(1));
    s.body->AddComponent<Rigidbody>()->SetUseGravity(false);
    s.carrier = GameObject::Create("Carrier");
    s.carrier->transform()->SetPosition({-5, 0, 5});
    s.carrier->AddComponent<Rigidbody>()->SetIsKinematic(true);
    s.sensor = MakeBox("Sensor", Vector3(-5, 0, 5), Vector3(1), true);
    s.sensor->transform()->SetParent(s.carrier->transform(), true);
    Step(3);  // resting objects keep their boxes in Bullet from here on
    ASSERT_EQ(FirstHit(), "Target");  // synced and cached
    GetParam().change(s);
    EXPECT_EQ(FirstHit(), GetParam().expected ? GetParam().expected : "none");
}

const SyncCase kSyncCases[] = {
    {"TargetTeleportedAway", [](Objects& s) { s.target->transform()->SetPosition({0, 5, 0}); }, nullptr},
    {"HolderMovedCarryingAsideIntoTheRay", [](Objects& s) { s.holder->transform()->SetPosition({0, 0, 0}); },
     "Aside"},
    {"AsideScaledAcrossTheRay", [](Objects& s) { s.aside->transform()->SetLocalScale({20, 1, 1}); }, "Aside"},
    {"AsideReparentedToTheRay",
     [](Objects& s) {
         GameObject* onRay = GameObject::Create("OnRay");
         onRay->transform()->SetPosition({0, 1, 0});
         s.aside->transform()->SetParent(onRay->transform(), false);  // local (0, 0, -3)
         onRay->transform()->SetPosition({0, 0, 0});
     },
     "Aside"},
    {"BodyTeleportedInFront", [](Objects& s) { s.body->transform()->SetPosition({0, 0, -5}); }, "Body"},
    {"TargetDeactivated", [](Objects& s) { s.target->SetActive(false); }, nullptr},
    {"TargetColliderDisabled", [](Objects& s) { s.target->GetComponent<BoxCollider>()->SetEnabled(false); },
     nullptr},
    {"TargetDestroyedLater", [](Objects& s) { Destroy(s.target); }, nullptr},
    {"TargetOnAnIgnoredLayer", [](Objects& s) { s.target->SetLayer("Ignore Raycast"); }, nullptr},
    {"TargetBoxMovedOffTheRay", [](Objects& s) { s.target->GetComponent<BoxCollider>()->SetCenter({0, 5, 0}); },
     nullptr},
    {"NewBoxInFront", [](Objects&) { MakeBox("New", Vector3(0, 0, -6), Vector3(1)); }, "New"},
    {"CarrierTeleportedBringsItsSensor", [](Objects& s) { s.carrier->transform()->SetPosition({0, 0, -5}); },
     "Sensor"},
    {"SensorMovedOnItsCarrier", [](Objects& s) { s.sensor->transform()->SetPosition({0, 0, -5}); }, "Sensor"},
    {"CarrierTurnedDynamicAndTeleported",
     [](Objects& s) {
         s.carrier->GetComponent<Rigidbody>()->SetIsKinematic(false);
         s.carrier->transform()->SetPosition({0, 0, -5});
     },
     "Sensor"},
    {"SensorOnAnIgnoredLayer",
     [](Objects& s) {
         s.sensor->transform()->SetPosition({0, 0, -5});
         s.sensor->SetLayer("Ignore Raycast");
     },
     "Target"},
    {"AsideMovedUnderItsStandingHolder", [](Objects& s) { s.aside->transform()->SetPosition({0, 0, -5}); },
     "Aside"},
    {"CarrierOntoTheRayWithItsSensorHeldBack",
     [](Objects& s) {
         s.carrier->transform()->SetPosition({0, 0, -5});
         s.sensor->transform()->SetPosition({-5, 0, 5});
     },
     "Target"},
    {"TargetBecomesATriggerTheRayStillHits",
     [](Objects& s) { s.target->GetComponent<BoxCollider>()->SetIsTrigger(true); }, "Target"},
};

INSTANTIATE_TEST_SUITE_P(Changes, QuerySyncTest, testing::ValuesIn(kSyncCases),
                         [](const testing::TestParamInfo<SyncCase>& info) { return std::string(info.param.name); });

// A kinematic carrier with a trigger sensor on a layer that collides with nothing, like
// the bus's click areas: a sync whose query cannot see it (or a step, whose contacts
// cannot) leaves it behind, and the first query that can see it finds it where it is.
constexpr int kIsolatedLayer = 20;

struct LaterQueryCase {
    const char* name;
    int firstMask;  // of the query right after the move, before the sensor is looked for
    QueryTriggerInteraction firstTriggers;
    bool stepBetween;
};

class QuerySyncLeftBehindTest : public WorldTest, public testing::WithParamInterface<LaterQueryCase> {};

std::string FirstHitWith(int mask, QueryTriggerInteraction q) {
    RaycastHit hit;
    if (!Physics::Raycast(kRay, hit, kInfiniteRayLength, mask, q))
        return "none";
    return hit.collider()->gameObject()->name();
}

TEST_P(QuerySyncLeftBehindTest, TheQueryThatCanSeeTheSensorFindsItMoved) {
    const LaterQueryCase& c = GetParam();
    for (int other = 0; other < 32; ++other) Physics::IgnoreLayerCollision(kIsolatedLayer, other, true);
    MakeBox("Target", Vector3(0), Vector3(1));
    GameObject* holder = GameObject::Create("Holder");  // stands for the bus the areas ride on
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->transform()->SetParent(holder->transform(), false);
    carrier->transform()->SetPosition({-5, 0, 5});
    carrier->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* sensor = MakeBox("Sensor", Vector3(-5, 0, 5), Vector3(1), true);
    sensor->SetLayer(kIsolatedLayer);
    sensor->transform()->SetParent(carrier->transform(), true);
    Step(3);
    const int sensorBit = 1 << kIsolatedLayer;
    ASSERT_EQ(FirstHitWith(sensorBit, QueryTriggerInteraction::Collide), "none");

    holder->transform()->SetPosition({5, 0, -10});  // the sensor now at (0, 0, -5), on the ray
    const bool seesSensor = (c.firstMask & sensorBit) && c.firstTriggers == QueryTriggerInteraction::Collide;
    EXPECT_EQ(FirstHitWith(c.firstMask, c.firstTriggers), seesSensor ? "Sensor" : c.firstMask & 1 ? "Target" : "none");
    if (c.stepBetween)
        Step();
    EXPECT_EQ(FirstHitWith(sensorBit, QueryTriggerInteraction::Collide), "Sensor");
    EXPECT_EQ(FirstHitWith(Physics::AllLayers, QueryTriggerInteraction::Collide), "Sensor");
    EXPECT_EQ(FirstHitWith(Physics::AllLayers, QueryTriggerInteraction::Ignore), "Target");
    // Carried back off the ray: seen there by the same kinds of query.
    holder->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(FirstHitWith(Physics::AllLayers & ~sensorBit, QueryTriggerInteraction::Collide), "Target");
    EXPECT_EQ(FirstHitWith(Physics::AllLayers, QueryTriggerInteraction::Collide), "Target");
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 0, -5), 0.3f, sensorBit, QueryTriggerInteraction::Collide).empty());
}

const LaterQueryCase kLaterQueryCases[] = {
    {"TriggersIgnored", Physics::AllLayers, QueryTriggerInteraction::Ignore, false},
    {"LayerMaskedOut", Physics::AllLayers & ~(1 << kIsolatedLayer), QueryTriggerInteraction::Collide, false},
    {"NothingMaskedIn", 0, QueryTriggerInteraction::Collide, false},
    {"SeenRightAway", 1 << kIsolatedLayer, QueryTriggerInteraction::Collide, false},
    {"TriggersIgnoredThenAStep", Physics::AllLayers, QueryTriggerInteraction::Ignore, true},
    {"LayerMaskedOutThenAStep", 1, QueryTriggerInteraction::Collide, true},
};

INSTANTIATE_TEST_SUITE_P(FirstQueries, QuerySyncLeftBehindTest, testing::ValuesIn(kLaterQueryCases),
                         [](const testing::TestParamInfo<LaterQueryCase>& info) {
                             return std::string(info.param.name);
                         });

// The same carrier on a layer that collides with one other: the step must place it.
TEST_F(QuerySyncLeftBehindTest, ACarrierWhoseLayerCollidesIsPlacedForTheStep) {
    for (int other = 1; other < 32; ++other) Physics::IgnoreLayerCollision(kIsolatedLayer, other, true);
    GameObject* ball = MakeBox("Ball", Vector3(0, 0, -5), Vector3(1));
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    GameObject* holder = GameObject::Create("Holder");
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->transform()->SetParent(holder->transform(), false);
    carrier->transform()->SetPosition({-5, 0, 5});
    carrier->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* sensor = MakeBox("Sensor", Vector3(-5, 0, 5), Vector3(1), true);
    sensor->SetLayer(kIsolatedLayer);
    sensor->transform()->SetParent(carrier->transform(), true);
    auto* heard = sensor->AddComponent<physics_test::ContactRecorder>();
    Step(3);
    ASSERT_TRUE(heard->Take().empty());
    holder->transform()->SetPosition({5, 0, -10});
    ASSERT_EQ(FirstHitWith(Physics::AllLayers, QueryTriggerInteraction::Ignore), "Ball");
    Step();
    EXPECT_EQ(heard->Take(), std::vector<std::string>{"TriggerEnter Ball"});
}

// Casts in Update and in LateUpdate: the tween moves the box in between.
class TwoCasts : public Behaviour {
public:
    std::string inUpdate, inLateUpdate;
    void Update() override { inUpdate = FirstHit(); }
    void LateUpdate() override { inLateUpdate = FirstHit(); }
};

using QuerySyncTweenTest = WorldTest;

TEST_F(QuerySyncTweenTest, APoseMovedByATweenIsHitInTheSameFrame) {
    GameObject* box = MakeBox("Mover", Vector3(0, 0, 0), Vector3(1));
    auto* casts = GameObject::Create("Caster")->AddComponent<TwoCasts>();
    Step();
    ASSERT_EQ(casts->inLateUpdate, "Mover");
    Tween::MoveTo(box, Vector3(0, 50, 0), 0.05f);
    for (int i = 0; i < 10 && casts->inLateUpdate == "Mover"; ++i) {
        Step();
        // Whatever the tween did this frame, LateUpdate's cast agrees with the pose.
        const bool onRay = box->transform()->position().y < 0.5f;
        EXPECT_EQ(casts->inLateUpdate, onRay ? "Mover" : "none") << "frame " << i;
    }
    EXPECT_EQ(casts->inLateUpdate, "none");
}

}  // namespace
