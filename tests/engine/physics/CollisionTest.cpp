/*
 * Checks which collision events the objects receive when bodies land, rest, separate, ignore each
 * other or are destroyed in the middle of a callback. A ContactRecorder on an object logs each
 * event as its kind followed by the other object's name, and may call a hook at that moment. The
 * tests step the world, then drain the log with Take, so a later Take holds just what happened
 * since the previous one. The hooks run inside Step and capture locals by reference, so those
 * locals must live as long as the stepping goes on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::ContactRecorder;
using physics_test::MakeBox;
using physics_test::MakeFloor;
using physics_test::MakeSphere;
using Log = std::vector<std::string>;

namespace {

// Matches whole lines, so both the kind and the other object's name have to agree.
int CountOf(const Log& log, const std::string& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

using CollisionTest = WorldTest;

TEST_F(CollisionTest, LandingBoxEntersOnceStaysAndExitsWhenLifted) {
    GameObject* floor = MakeFloor();
    auto* floorLog = floor->AddComponent<ContactRecorder>();
    GameObject* crate = MakeBox("Crate", Vector3(0, 2, 0), Vector3(1));
    auto* body = crate->AddComponent<Rigidbody>();
    auto* crateLog = crate->AddComponent<ContactRecorder>();
    Log crateAll;
    bool checkedContact = false;
    // The contact details are examined inside the callback, at the moment of landing. The flag
    // limits this to the first Enter.
    crateLog->hook = [&](const std::string& kind, Collider*) {
        if (kind != "CollisionEnter" || checkedContact)
            return;
        checkedContact = true;
        // The recorder has already stored the collision when it calls the hook, so the last entry
        // is the current one.
        const Collision& c = crateLog->collisions.back();
        // A failed ASSERT leaves just this lambda, not the test; the stepping goes on.
        ASSERT_GT(c.contactCount(), 0);
        // Normals point from the other side (the floor) towards this one.
        EXPECT_GT(c.GetContact(0).normal.y, 0.99f);
        EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
        EXPECT_EQ(c.GetContact(0).thisCollider(), crate->GetComponent<Collider>());
        EXPECT_EQ(c.GetContact(0).otherCollider(), floor->GetComponent<Collider>());
        // The floor has no rigid body, so the collision names no body but still gives the floor as
        // the other object.
        EXPECT_EQ(c.rigidbody(), nullptr);
        EXPECT_EQ(c.gameObject(), floor);
        EXPECT_LT(c.relativeVelocity().y, -2.0f);  // the crate was falling onto it
    };
    // The crate's log is drained after each step and gathered, while the floor's is left to fill
    // until the loop is over.
    for (int i = 0; i < 100; ++i) {
        Step();
        for (auto& line : crateLog->Take()) crateAll.push_back(line);
    }
    // Fails if no landing took place, in which case the checks in the hook would have been skipped
    // unnoticed.
    EXPECT_TRUE(checkedContact);
    EXPECT_EQ(CountOf(crateAll, "CollisionEnter Floor"), 1);
    // The bound is loose because the first part of the 100 steps is spent falling.
    EXPECT_GT(CountOf(crateAll, "CollisionStay Floor"), 30);
    EXPECT_EQ(CountOf(crateAll, "CollisionExit Floor"), 0);
    Log floorAll = floorLog->Take();
    EXPECT_EQ(CountOf(floorAll, "CollisionEnter Crate"), 1);
    (void)body;

    // Moving the crate 5 up breaks the contact at once. Both logs were emptied before, so exactly
    // one Exit on each side is expected and no further Stay.
    crate->transform()->SetPosition(Vector3(0, 5, 0));
    Step();
    Log after = crateLog->Take();
    EXPECT_EQ(after, Log{"CollisionExit Floor"});
    EXPECT_EQ(floorLog->Take(), Log{"CollisionExit Crate"});
}

TEST_F(CollisionTest, FloorSideNormalPointsDown) {
    GameObject* floor = MakeFloor();
    auto* floorLog = floor->AddComponent<ContactRecorder>();
    // The underside starts 0.05 above the floor, so it lands within a few steps.
    GameObject* crate = MakeBox("Crate", Vector3(0, 0.55f, 0), Vector3(1));
    crate->AddComponent<Rigidbody>();
    // Starts at zero, so the check below also fails if no Enter arrives.
    Vector3 normal(0);
    floorLog->hook = [&](const std::string& kind, Collider*) {
        if (kind == "CollisionEnter")
            normal = floorLog->collisions.back().GetContact(0).normal;
    };
    Step(10);
    EXPECT_LT(normal.y, -0.99f);
}

TEST_F(CollisionTest, KinematicAgainstStaticGivesNoCollisionEvents) {
    MakeFloor();
    // The box spans y from -0.3 to 0.7 and so overlaps the floor from the start. The overlap is
    // deliberate: the lack of events must come from neither side being dynamic, not from a gap.
    GameObject* lift = MakeBox("Lift", Vector3(0, 0.2f, 0), Vector3(1));
    lift->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* log = lift->AddComponent<ContactRecorder>();
    Step(5);
    EXPECT_TRUE(log->Take().empty());
}

TEST_F(CollisionTest, IgnoredLayerPairPassesThroughWithoutEvents) {
    const int part = LayerMask::NameToLayer("EnginePart");
    ASSERT_GE(part, 0);
    // The test depends on the pair colliding at first; otherwise the stacking half would mean
    // nothing.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(part, part));
    MakeFloor();
    auto drop = [&](const std::string& name, float y) {
        GameObject* go = MakeBox(name, Vector3(0, y, 0), Vector3(1));
        go->SetLayer(part);
        go->AddComponent<Rigidbody>();
        return go;
    };
    // The lower box rests on the floor and its top is at 1. The upper one falls 0.5 and comes to
    // rest with its centre at 1.5.
    GameObject* lower = drop("Lower", 0.5f);
    GameObject* upper = drop("Upper", 2.0f);
    auto* log = upper->AddComponent<ContactRecorder>();
    Step(100);
    // Stacked while the layer collides with itself.
    EXPECT_NEAR(upper->transform()->position().y, 1.5f, 0.05f);
    // Taking the log here also empties it, so the later counts cover just the time after the
    // layers ignore each other.
    EXPECT_GT(CountOf(log->Take(), "CollisionEnter Lower"), 0);

    Physics::IgnoreLayerCollision(part, part);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(part, part));
    upper->transform()->SetPosition(Vector3(0, 2.0f, 0));
    // A body that has come to rest may be asleep, and it must be awake to fall again.
    upper->GetComponent<Rigidbody>()->WakeUp();
    Step(100);
    // Now it sinks into the lower one and rests on the floor; their pair is gone.
    EXPECT_NEAR(upper->transform()->position().y, 0.5f, 0.05f);
    Log after = log->Take();
    EXPECT_EQ(CountOf(after, "CollisionEnter Lower"), 0);
    EXPECT_EQ(CountOf(after, "CollisionStay Lower"), 0);
    EXPECT_GT(CountOf(after, "CollisionStay Floor"), 0);
    (void)lower;
}

TEST_F(CollisionTest, CompoundBodyObjectHearsItsChildCollidersContacts) {
    MakeFloor();
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition(Vector3(0, 1, 0));
    // The cart has a body but no collider of its own; its contacts come from the two spheres
    // parented to it.
    cart->AddComponent<Rigidbody>();
    auto* cartLog = cart->AddComponent<ContactRecorder>();
    GameObject* left = MakeSphere("Left", Vector3(0), 0.5f);
    left->transform()->SetParent(cart->transform(), false);
    left->transform()->SetLocalPosition(Vector3(-1, 0, 0));
    GameObject* right = MakeSphere("Right", Vector3(0), 0.5f);
    right->transform()->SetParent(cart->transform(), false);
    right->transform()->SetLocalPosition(Vector3(1, 0, 0));
    auto* leftLog = left->AddComponent<ContactRecorder>();
    Step(60);
    Log cartAll = cartLog->Take();
    // One pair per collider: the body's object hears both wheels land.
    EXPECT_EQ(CountOf(cartAll, "CollisionEnter Floor"), 2);
    // A child hears its own collider's contact alone, one landing against the cart's two.
    EXPECT_EQ(CountOf(leftLog->Take(), "CollisionEnter Floor"), 1);
}

TEST_F(CollisionTest, HandlerThatDestroysItsOwnObjectIsSafe) {
    MakeFloor();
    GameObject* crate = MakeBox("Crate", Vector3(0, 1, 0), Vector3(1));
    crate->AddComponent<Rigidbody>();
    auto* log = crate->AddComponent<ContactRecorder>();
    GameObject* floor = GameObject::Find("Floor");
    auto* floorLog = floor->AddComponent<ContactRecorder>();
    // The handler destroys the very object whose recorder holds it, so nothing that uses the crate
    // may come after that call.
    log->hook = [&](const std::string& kind, Collider*) {
        if (kind == "CollisionEnter")
            DestroyImmediate(crate);
    };
    Step(60);
    // The floor (made first) heard the landing before the crate's own handler ran;
    // after that the pair is gone without an Exit.
    EXPECT_EQ(floorLog->Take(), Log{"CollisionEnter Crate"});
    EXPECT_EQ(GameObject::Find("Crate"), nullptr);
}

// Solid contact callbacks that destroy either body, at once or at the end of the frame:
// no callback reaches a destroyed side, the other side hears no more of the pair, and
// the run goes on.
TEST_F(CollisionTest, ContactCallbacksThatDestroyEitherBody) {
    // The three flags give two choices each, and the table lists all eight combinations.
    struct Case {
        const char* name;
        bool fromCrate;     // the crate's handler acts, else the floor's
        bool destroyCrate;  // the crate goes, else the floor
        bool immediate;
    };
    const Case cases[] = {
        {"CrateDestroysItselfAtOnce", true, true, true},   {"CrateDestroysTheFloorAtOnce", true, false, true},
        {"FloorDestroysTheCrateAtOnce", false, true, true}, {"FloorDestroysItselfAtOnce", false, false, true},
        {"CrateDestroysItselfLater", true, true, false},   {"CrateDestroysTheFloorLater", true, false, false},
        {"FloorDestroysTheCrateLater", false, true, false}, {"FloorDestroysItselfLater", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own pair in the same world, so it depends on the previous one
        // having left nothing behind.
        GameObject* floor = MakeFloor();
        auto* floorLog = floor->AddComponent<ContactRecorder>();
        GameObject* crate = MakeBox("Crate", Vector3(0, 1, 0), Vector3(1));
        crate->AddComponent<Rigidbody>();
        auto* crateLog = crate->AddComponent<ContactRecorder>();
        // Raw pointers would dangle once an object is destroyed. These references turn false
        // instead, which lets the test ask afterwards which side is left.
        Ref<GameObject> floorRef(floor), crateRef(crate);
        int acted = 0;
        (c.fromCrate ? crateLog : floorLog)->hook = [&](const std::string& kind, Collider*) {
            // The counter makes the handler act on the first Enter alone, yet it also counts later
            // ones. The check for exactly 1 after the steps therefore proves both that the handler
            // ran and that no second Enter reached it.
            if (kind != "CollisionEnter" || acted++)
                return;
            GameObject* target = (c.destroyCrate ? crateRef : floorRef).Get();
            if (c.immediate)
                DestroyImmediate(target);
            else
                Destroy(target);
        };
        Step(60);
        EXPECT_EQ(acted, 1);
        EXPECT_EQ(static_cast<bool>(crateRef), !c.destroyCrate);
        EXPECT_EQ(static_cast<bool>(floorRef), c.destroyCrate);
        // The survivor never hears the pair again after the frame of the destroy.
        GameObject* survivor = (c.destroyCrate ? floorRef : crateRef).Get();
        // Leaves the whole test if neither side is left, since the lines below use the pointer.
        ASSERT_NE(survivor, nullptr);
        auto* survivorLog = survivor->GetComponent<ContactRecorder>();
        // Throws away what was logged up to and including the frame of the destroy; the ten steps
        // that follow must add nothing.
        survivorLog->Take();
        Step(10);
        EXPECT_TRUE(survivorLog->Take().empty());
        // Clears the world for the next case. The object count must reach zero, or a leftover
        // floor or crate could disturb the next landing.
        DestroyImmediate(survivor);
        Step();
        EXPECT_EQ(world.ObjectCount(), 0);
    }
}

}  // namespace
