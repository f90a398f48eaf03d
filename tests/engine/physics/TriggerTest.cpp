/*
 * Moves, switches and destroys colliders around trigger volumes and checks which enter, stay and
 * exit events are heard after each step. A ContactRecorder keeps one line per event, such as
 * "TriggerEnter Ball", and Take hands over the lines gathered since the last call, so taking the
 * log after a step gives that step's events alone. A table of action sequences covers the life of
 * a single pair. The tests after it cover which colliders can pair, who is told, and handlers that
 * change the scene while events are still being delivered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsSystem.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::ContactRecorder;
using physics_test::MakeBox;
using physics_test::MakeSphere;
using Log = std::vector<std::string>;

namespace {

// What is done to the ball or the volume just before a step.
enum class Act {
    None,
    MoveIn,
    MoveOut,
    DisableBall,
    EnableBall,
    ToggleBallInOneFrame,  // disable and enable again before the next step
    DisableVolume,
    EnableVolume,
    DeactivateBall,
    ActivateBall,
    DestroyBall,
};

struct Op {
    Act act;
    Log volume;  // what the volume hears in the frame after the action
};

// The steps of one case share a scene, so an expected log depends on the actions before it: None
// gives a stay when the ball is already inside and nothing when it is outside.
struct TriggerCase {
    const char* name;
    std::vector<Op> ops;
};

class TriggerCases : public WorldTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerCases, VolumeHearsExactly) {
    GameObject* volume = MakeBox("Volume", Vector3(0), Vector3(2), true);
    auto* volumeLog = volume->AddComponent<ContactRecorder>();
    GameObject* ball = MakeSphere("Ball", Vector3(5, 0, 0), 0.25f);
    ball->AddComponent<Rigidbody>()->SetIsKinematic(true);  // a kinematic body is enough
    // These are Refs rather than plain pointers because one case destroys the ball: ballLog is
    // tested before use and turns false once its component is gone.
    Ref<ContactRecorder> ballLog = ball->AddComponent<ContactRecorder>();
    Ref<GameObject> ballRef = ball;

    int frame = 0;
    for (const Op& op : GetParam().ops) {
        switch (op.act) {
            case Act::None:
                break;
            case Act::MoveIn:
                // The volume spans -1 to 1 and the ball has radius 0.25, so x = 0.5 is fully
                // inside and x = 5 is well clear.
                ball->transform()->SetPosition(Vector3(0.5f, 0, 0));
                break;
            case Act::MoveOut:
                ball->transform()->SetPosition(Vector3(5, 0, 0));
                break;
            case Act::DisableBall:
                ball->GetComponent<SphereCollider>()->SetEnabled(false);
                break;
            case Act::EnableBall:
                ball->GetComponent<SphereCollider>()->SetEnabled(true);
                break;
            case Act::ToggleBallInOneFrame:
                // The collider ends the frame just as it began, but the pair must still be
                // forgotten, so the next step reports an enter and not a stay.
                ball->GetComponent<SphereCollider>()->SetEnabled(false);
                ball->GetComponent<SphereCollider>()->SetEnabled(true);
                break;
            case Act::DisableVolume:
                volume->GetComponent<BoxCollider>()->SetEnabled(false);
                break;
            case Act::EnableVolume:
                volume->GetComponent<BoxCollider>()->SetEnabled(true);
                break;
            case Act::DeactivateBall:
                ball->SetActive(false);
                break;
            case Act::ActivateBall:
                ball->SetActive(true);
                break;
            case Act::DestroyBall:
                // The plain ball pointer must not be used by a later action; the table follows
                // this one with None only.
                Destroy(ball);
                break;
        }
        Step();
        ++frame;
        EXPECT_EQ(volumeLog->Take(), op.volume) << "frame " << frame;
        if (ballLog) {
            // The other side hears the mirror image.
            Log mirrored;
            // Keeps the event's name up to the space and swaps in the other object: "TriggerEnter
            // Ball" becomes "TriggerEnter Volume".
            for (const std::string& line : op.volume)
                mirrored.push_back(line.substr(0, line.find(' ')) + " Volume");
            // While the ball is inactive its log is neither compared nor emptied, so a stray event
            // from that time would show up in the next comparison.
            if (ballRef->activeInHierarchy()) {
                EXPECT_EQ(ballLog->Take(), mirrored) << "frame " << frame;
            }
        }
    }
}

// An exit comes only from moving apart. Disabling either collider, deactivating the ball or
// destroying it drops the pair without a word, and an overlap found after switching back on counts
// as a new enter. Enter and stay are not reported in the same step.
INSTANTIATE_TEST_SUITE_P(
    Table, TriggerCases,
    ::testing::Values(
        TriggerCase{"EnterOnceThenStay",
                    {{Act::None, {}},
                     {Act::MoveIn, {"TriggerEnter Ball"}},
                     {Act::None, {"TriggerStay Ball"}},
                     {Act::None, {"TriggerStay Ball"}}}},
        TriggerCase{
            "ExitOnSeparation",
            {{Act::MoveIn, {"TriggerEnter Ball"}}, {Act::MoveOut, {"TriggerExit Ball"}}, {Act::None, {}}}},
        TriggerCase{"ReEnableWhileOverlappingEntersAgain",
                    {{Act::MoveIn, {"TriggerEnter Ball"}},
                     {Act::DisableBall, {}},
                     {Act::None, {}},
                     {Act::EnableBall, {"TriggerEnter Ball"}},
                     {Act::None, {"TriggerStay Ball"}}}},
        TriggerCase{"DisableAndEnableInOneFrameEntersAfresh",
                    {{Act::MoveIn, {"TriggerEnter Ball"}},
                     {Act::None, {"TriggerStay Ball"}},
                     {Act::ToggleBallInOneFrame, {"TriggerEnter Ball"}}}},
        TriggerCase{"DisablingTheVolumeDropsThePairSilently",
                    {{Act::MoveIn, {"TriggerEnter Ball"}},
                     {Act::DisableVolume, {}},
                     {Act::MoveOut, {}},
                     {Act::EnableVolume, {}}}},
        TriggerCase{
            "DisabledVolumeMissesAVisitEntirely",
            {{Act::DisableVolume, {}}, {Act::MoveIn, {}}, {Act::MoveOut, {}}, {Act::EnableVolume, {}}}},
        TriggerCase{"DeactivateDropsAndReactivateEnters",
                    {{Act::MoveIn, {"TriggerEnter Ball"}},
                     {Act::DeactivateBall, {}},
                     {Act::ActivateBall, {"TriggerEnter Ball"}}}},
        TriggerCase{"DestroyDropsWithoutExit",
                    {{Act::MoveIn, {"TriggerEnter Ball"}}, {Act::DestroyBall, {}}, {Act::None, {}}}}),
    [](const ::testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.name); });

using TriggerTest = WorldTest;

// Both the solid sphere and the second trigger overlap the volume, but none of the three has a
// Rigidbody, so no pair may form.
TEST_F(TriggerTest, StaticCollidersNeverPairWithoutABody) {
    GameObject* volume = MakeBox("Volume", Vector3(0), Vector3(2), true);
    auto* log = volume->AddComponent<ContactRecorder>();
    MakeSphere("Rock", Vector3(0.5f, 0, 0), 0.25f);
    MakeBox("OtherVolume", Vector3(0.2f, 0, 0), Vector3(1), true);
    Step(3);
    EXPECT_TRUE(log->Take().empty());
}

TEST_F(TriggerTest, BoundingBoxesTouchingIsNotAnOverlap) {
    // The sphere's box overlaps the rotated volume's corner region, the sphere does not.
    GameObject* volume = MakeBox("Volume", Vector3(0), Vector3(2), true);
    // Turned by 45 degrees, the volume's corners reach 1.41 along x and z, while its sides are
    // only 1 away from the centre along the diagonals.
    volume->transform()->SetRotation(Quat::Euler(0, 45, 0));
    auto* log = volume->AddComponent<ContactRecorder>();
    // The centre is 1.70 out along the diagonal, so the sphere comes no closer than 1.30 and
    // misses the side at 1. Its bounding box starts at 0.8 and does overlap the volume's, which
    // reaches 1.41.
    GameObject* ball = MakeSphere("Ball", Vector3(1.2f, 0, 1.2f), 0.4f);
    ball->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Step(2);
    EXPECT_TRUE(log->Take().empty());
    // Now the centre is 1.27 out, and less the radius of 0.4 that is 0.87, which is past the side.
    ball->transform()->SetPosition(Vector3(0.9f, 0, 0.9f));
    Step();
    EXPECT_EQ(log->Take(), Log{"TriggerEnter Ball"});
}

TEST_F(TriggerTest, DynamicBodyFallsThroughTriggerAndKeepsStayingWhileAsleepInside) {
    MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    // Spans y 0 to 2, right on top of the floor, so the crate comes to rest at y = 0.25 inside it.
    GameObject* volume = MakeBox("Volume", Vector3(0, 1, 0), Vector3(4, 2, 4), true);
    auto* log = volume->AddComponent<ContactRecorder>();
    GameObject* crate = MakeBox("Crate", Vector3(0, 5, 0), Vector3(0.5f));
    auto* body = crate->AddComponent<Rigidbody>();
    int enters = 0, exits = 0;
    bool stayedWhileAsleep = false;
    for (int i = 0; i < 400; ++i) {
        Step();
        for (const std::string& line : log->Take()) {
            if (line == "TriggerEnter Crate")
                ++enters;
            if (line == "TriggerExit Crate")
                ++exits;
            // The stay must go on after the body has fallen asleep; a pair list that visited only
            // awake bodies would lose it.
            if (line == "TriggerStay Crate" && body->IsSleeping())
                stayedWhileAsleep = true;
        }
    }
    // A single enter and no exit over 400 steps show that landing and falling asleep do not break
    // the pair.
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_TRUE(stayedWhileAsleep);
    EXPECT_NEAR(crate->transform()->position().y, 0.25f, 0.03f);  // the trigger did not hold it up
}

TEST_F(TriggerTest, CompoundColliderReportsToItsObjectAndToTheBodyObject) {
    GameObject* volume = MakeBox("Volume", Vector3(0), Vector3(2), true);
    auto* volumeLog = volume->AddComponent<ContactRecorder>();
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition(Vector3(10, 0, 0));
    car->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* carLog = car->AddComponent<ContactRecorder>();
    GameObject* bumper = MakeBox("Bumper", Vector3(0), Vector3(0.5f));
    bumper->transform()->SetParent(car->transform(), false);
    bumper->transform()->SetLocalPosition(Vector3(0, 0, 2));
    auto* bumperLog = bumper->AddComponent<ContactRecorder>();
    // The bumper already belongs to the car's body before a step has run.
    EXPECT_EQ(bumper->GetComponent<BoxCollider>()->attachedRigidbody(), car->GetComponent<Rigidbody>());

    // Only the bumper reaches into the volume.
    car->transform()->SetPosition(Vector3(0, 0, -2.5f));
    Step();
    // The bumper sits at z = -2.5 + 2 = -0.5, inside the volume. The volume is told once and about
    // the collider's own object, not about the car.
    EXPECT_EQ(volumeLog->Take(), Log{"TriggerEnter Bumper"});
    EXPECT_EQ(bumperLog->Take(), Log{"TriggerEnter Volume"});
    // The car has no collider of its own; it hears the event because it holds the body that the
    // bumper belongs to.
    EXPECT_EQ(carLog->Take(), Log{"TriggerEnter Volume"});
}

TEST_F(TriggerTest, TriggerOnABodyFollowsItAndPairsWithStaticSolids) {
    MakeBox("Wall", Vector3(0), Vector3(1));
    GameObject* sensor = MakeSphere("Sensor", Vector3(5, 0, 0), 0.3f, true);
    auto* body = sensor->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity(Vector3(-5, 0, 0));  // 0.1 per step towards the wall
    auto* log = sensor->AddComponent<ContactRecorder>();
    int enterFrame = -1;
    // Sphere and wall meet when x falls to 0.5 + 0.3 = 0.8, about 42 steps from x = 5, well within
    // the limit of 60.
    for (int i = 0; i < 60 && enterFrame < 0; ++i) {
        Step();
        for (const std::string& line : log->Take())
            if (line == "TriggerEnter Wall")
                enterFrame = i;
    }
    ASSERT_GE(enterFrame, 0);
    // It passed through: triggers never push.
    Step(20);
    EXPECT_LT(sensor->transform()->position().x, -0.5f);
    // A solid contact would have changed the speed; it stays at -5 all the way through the wall.
    EXPECT_NEAR(body->velocity().x, -5.0f, 1e-4f);
}

TEST_F(TriggerTest, HandlerThatMovesTheOtherAwayGetsExitNextStep) {
    GameObject* volume = MakeBox("Volume", Vector3(0), Vector3(2), true);
    auto* log = volume->AddComponent<ContactRecorder>();
    GameObject* ball = MakeSphere("Ball", Vector3(0.5f, 0, 0), 0.25f);
    ball->AddComponent<Rigidbody>()->SetIsKinematic(true);
    // The recorder calls the hook during event delivery. Moving the ball there does not undo the
    // enter: the step after it finds the two apart and reports the exit, and the one after that
    // reports nothing.
    log->hook = [&](const std::string& kind, Collider* other) {
        if (kind == "TriggerEnter")
            other->transform()->SetPosition(Vector3(50, 0, 0));
    };
    Step();
    EXPECT_EQ(log->Take(), Log{"TriggerEnter Ball"});
    Step();
    EXPECT_EQ(log->Take(), Log{"TriggerExit Ball"});
    Step();
    EXPECT_TRUE(log->Take().empty());
}

TEST_F(TriggerTest, HandlerThatDestroysTheOtherStopsItsEvents) {
    GameObject* volume = MakeBox("Volume", Vector3(0), Vector3(4), true);
    auto* log = volume->AddComponent<ContactRecorder>();
    std::vector<GameObject*> balls;
    std::vector<ContactRecorder*> ballLogs;
    for (int i = 0; i < 3; ++i) {
        GameObject* ball = MakeSphere("Ball" + std::to_string(i), Vector3(-1.0f + i, 0, 0), 0.25f);
        ball->AddComponent<Rigidbody>()->SetIsKinematic(true);
        ballLogs.push_back(ball->AddComponent<ContactRecorder>());
        balls.push_back(ball);
    }
    // The volume destroys Ball1 at once and Ball2 at the end of the frame.
    log->hook = [&](const std::string& kind, Collider* other) {
        if (kind != "TriggerEnter")
            return;
        if (other->gameObject()->name() == "Ball0") {
            DestroyImmediate(balls[1]);
            Destroy(balls[2]);
        }
    };
    Step();
    // Ball2 is only queued for destruction at this point, yet its enter is not delivered either.
    EXPECT_EQ(log->Take(), Log{"TriggerEnter Ball0"});
    // The other two entries of ballLogs point into destroyed balls by now and must not be read.
    EXPECT_EQ(ballLogs[0]->Take(), Log{"TriggerEnter Volume"});
    Step(2);
    EXPECT_EQ(log->Take(), (Log{"TriggerStay Ball0", "TriggerStay Ball0"}));
    // Only the pair with Ball0 is left; those of the destroyed balls must not linger in the
    // system.
    EXPECT_EQ(world.System<PhysicsSystem>().PairCount(), 1);
}

// Two recorders sit on the volume, and the first disables its collider while handling A's enter.
// From then on nothing more is delivered for that collider: the second recorder misses A, and
// neither hears of B.
TEST_F(TriggerTest, HandlerThatDisablesItsOwnColliderStopsTheRestOfTheStep) {
    GameObject* volume = MakeBox("Volume", Vector3(0), Vector3(4), true);
    auto* first = volume->AddComponent<ContactRecorder>();
    auto* second = volume->AddComponent<ContactRecorder>();
    GameObject* a = MakeSphere("A", Vector3(-1, 0, 0), 0.25f);
    a->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* b = MakeSphere("B", Vector3(1, 0, 0), 0.25f);
    b->AddComponent<Rigidbody>()->SetIsKinematic(true);
    first->hook = [&](const std::string& kind, Collider*) {
        if (kind == "TriggerEnter")
            volume->GetComponent<BoxCollider>()->SetEnabled(false);
    };
    Step();
    EXPECT_EQ(first->Take(), Log{"TriggerEnter A"});
    EXPECT_TRUE(second->Take().empty());
    Step();
    EXPECT_TRUE(first->Take().empty());
    volume->GetComponent<BoxCollider>()->SetEnabled(true);
    // Without clearing the hook, the first enter after switching back on would disable the
    // collider again. With it gone, both recorders hear both enters afresh, A before B.
    first->hook = nullptr;
    Step();
    EXPECT_EQ(first->Take(), (Log{"TriggerEnter A", "TriggerEnter B"}));
    EXPECT_EQ(second->Take(), (Log{"TriggerEnter A", "TriggerEnter B"}));
}

TEST_F(TriggerTest, ResizedVolumeIsSeenAtTheNextStep) {
    GameObject* volume = MakeBox("Volume", Vector3(0), Vector3(1), true);
    auto* log = volume->AddComponent<ContactRecorder>();
    GameObject* ball = MakeSphere("Ball", Vector3(2, 0, 0), 0.25f);
    ball->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Step();
    EXPECT_TRUE(log->Take().empty());
    // The ball covers x 1.75 to 2.25. A size of 4 takes the volume's side from 0.5 to 2, which
    // reaches it.
    volume->GetComponent<BoxCollider>()->SetSize(Vector3(4));
    Step();
    EXPECT_EQ(log->Take(), Log{"TriggerEnter Ball"});
    // Scale multiplies size, so 4 * 0.25 puts the side back at 0.5. Shrinking away counts as
    // moving apart and gives an exit, unlike disabling the collider.
    volume->transform()->SetLocalScale(Vector3(0.25f));
    Step();
    EXPECT_EQ(log->Take(), Log{"TriggerExit Ball"});
}

}  // namespace
