// A nearest-hit ray asked again and again with nothing changed is answered from the
// last answer; each change below, made after the ray was asked three times, must show
// in the next answer of the same ray.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::MakeBox;

namespace {

const Ray kRay(Vector3(0, 0, -10), Vec3::forward);

// Target on the ray at z = 5; Falling, a free body above the ray; Frame, a kinematic
// body of three boxes (Left and Right beside the ray, Slider above it, all inside the
// box around the two), whose Slider can move onto the ray without changing that box.
struct Scene {
    GameObject* target;
    GameObject* falling;
    GameObject* frame;
    GameObject* slider;
    World* world;
};

struct CacheCase {
    const char* name;
    std::function<void(Scene&)> change;
    const char* expected;  // first hit along the ray, "none" for none
};

class RayCacheTest : public WorldTest, public testing::WithParamInterface<CacheCase> {};

std::string FirstHit() {
    RaycastHit hit;
    if (!Physics::Raycast(kRay, hit))
        return "none";
    return hit.collider()->gameObject()->name() + "@" + std::to_string(static_cast<int>(std::lround(hit.distance)));
}

TEST_P(RayCacheTest, TheRepeatedRaySeesTheChange) {
    Scene s;
    s.world = &world;
    s.target = MakeBox("Target", Vector3(0, 0, 5), Vector3(1));
    s.falling = MakeBox("Falling", Vector3(0, 3, -5), Vector3(1));
    auto* body = s.falling->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    s.frame = GameObject::Create("Frame");
    s.frame->transform()->SetPosition({0, 0, -2});
    s.frame->AddComponent<Rigidbody>()->SetIsKinematic(true);
    for (float x : {-2.0f, 2.0f}) {
        GameObject* side = MakeBox(x < 0 ? "Left" : "Right", Vector3(x, 0, -2), Vector3(1, 3, 1));
        side->transform()->SetParent(s.frame->transform(), true);
    }
    s.slider = MakeBox("Slider", Vector3(0, 1, -2), Vector3(1));
    s.slider->transform()->SetParent(s.frame->transform(), true);
    Step(3);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(FirstHit(), "Target@15");
    GetParam().change(s);
    EXPECT_EQ(FirstHit(), GetParam().expected);
    EXPECT_EQ(FirstHit(), GetParam().expected);  // and the answer kept from then on
}

const CacheCase kCacheCases[] = {
    {"NothingChanged", [](Scene&) {}, "Target@15"},
    {"SomethingElseMoved", [](Scene& s) { s.falling->transform()->SetPosition({0, 6, -5}); }, "Target@15"},
    {"TargetTeleportedAway", [](Scene& s) { s.target->transform()->SetPosition({0, 5, 5}); }, "none"},
    {"TargetMovedAlongTheRay", [](Scene& s) { s.target->transform()->SetPosition({0, 0, 8}); }, "Target@18"},
    {"NewBoxInFront", [](Scene&) { MakeBox("New", Vector3(0, 0, 0), Vector3(1)); }, "New@10"},
    {"TargetDeactivated", [](Scene& s) { s.target->SetActive(false); }, "none"},
    {"TargetDestroyedLater", [](Scene& s) { Destroy(s.target); }, "none"},
    {"TargetOnAnIgnoredLayer", [](Scene& s) { s.target->SetLayer("Ignore Raycast"); }, "none"},
    {"TargetGrown", [](Scene& s) { s.target->GetComponent<BoxCollider>()->SetSize({1, 1, 5}); }, "Target@13"},
    {"BodyStepsIntoTheRay",
     [](Scene& s) {
         s.falling->GetComponent<Rigidbody>()->SetVelocity({0, -150, 0});
         s.world->Step(0.02f);  // one fixed step
     },
     "Falling@5"},
    {"SliderMovedOntoTheRayInsideItsFramesBox",
     [](Scene& s) { s.slider->transform()->SetLocalPosition({0, 0, 0}); }, "Slider@8"},
};

INSTANTIATE_TEST_SUITE_P(Changes, RayCacheTest, testing::ValuesIn(kCacheCases),
                         [](const testing::TestParamInfo<CacheCase>& info) { return std::string(info.param.name); });

}  // namespace
