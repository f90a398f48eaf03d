/*
 * Checks how a pair of eyes turns towards a point or the pointer. One rotation is worked out from
 * the forehead, limited, and given to both orbits; the pupil bones are then placed in front of the
 * orbits. The tests check the rotation first, then its effect on the transforms, and last the
 * whole path from the mouse through the main camera.
 */
#include "game/scenery/BusEyes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/scenery/SceneryClasses.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

// Same angles, read modulo 360.
void ExpectAngles(const Vector3& actual, const Vector3& expected, float tolerance = 0.05f) {
    // DeltaAngle takes the shorter way round, so 359.99 and 0 count as nearly equal.
    EXPECT_NEAR(Mathf::DeltaAngle(actual.x, expected.x), 0.0f, tolerance) << "x " << actual.x;
    EXPECT_NEAR(Mathf::DeltaAngle(actual.y, expected.y), 0.0f, tolerance) << "y " << actual.y;
    EXPECT_NEAR(Mathf::DeltaAngle(actual.z, expected.z), 0.0f, tolerance) << "z " << actual.z;
}

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A point 5 m from the origin at the given yaw (right positive) and pitch (up positive).
Vector3 Direction(float yawDegrees, float pitchDegrees) {
    // A positive turn about x tips the forward axis down, hence the minus sign. A pitch of 10
    // gives y = 5 * sin(10) = 0.87.
    return Quat::Euler(-pitchDegrees, yawDegrees, 0) * Vector3(0, 0, 5);
}

class BusEyesTest : public WorldTest {
protected:
    BusEyesTest() { RegisterSceneryClasses(); }

    // Builds a new head on each call and points the fixture's fields at it. The references are set
    // before the first frame because Start reads the forehead's rotation. The bones have no
    // parent, so they do not follow the head: only the eyes' own code puts them in place.
    BusEyes* MakeEyes(float limit, float initialYaw = 0.0f) {
        GameObject* head = GameObject::Create("Head");
        head->transform()->SetEulerAngles(Vector3(0, initialYaw, 0));
        forehead = GameObject::Create("Forehead", head->transform())->transform();
        right = GameObject::Create("RightOrbit", head->transform())->transform();
        right->SetLocalPosition(Vector3(0.5f, 0, 0));
        left = GameObject::Create("LeftOrbit", head->transform())->transform();
        left->SetLocalPosition(Vector3(-0.5f, 0, 0));
        rightBone = GameObject::Create("RightBone")->transform();
        leftBone = GameObject::Create("LeftBone")->transform();
        eyes = head->AddComponent<BusEyes>();
        eyes->forehead = forehead;
        eyes->rightOrbitCenter = right;
        eyes->leftOrbitCenter = left;
        eyes->rightPupilla.push_back(rightBone);
        eyes->leftPupilla.push_back(leftBone);
        eyes->eyesAngleLimit = limit;
        Step();  // Start
        return eyes;
    }

    BusEyes* eyes = nullptr;
    Transform* forehead = nullptr;
    Transform* right = nullptr;
    Transform* left = nullptr;
    Transform* rightBone = nullptr;
    Transform* leftBone = nullptr;
};

TEST_F(BusEyesTest, StartKeepsTheForeheadsWorldRotation) {
    MakeEyes(30, 20);
    // The forehead has no local rotation, so the 20 can only come from its parent: the stored
    // value is the world rotation.
    ExpectAngles(Quat::EulerAngles(eyes->iniForeheadRotation), Vector3(0, 20, 0));
}

// Yaw loses a dead zone of 45 degrees before the limit applies: 60 leaves 15, while 80 leaves 35
// and is cut to 30. Pitch has no dead zone, and looking up is a negative x angle. With a limit of
// 0 the eyes stay at their initial angles.
TEST_F(BusEyesTest, EyeRotationTurnsWithinTheLimit) {
    struct Case {
        const char* name;
        float yaw, pitch, limit;
        Vector3 expected;
    } cases[] = {
        {"ahead", 0, 0, 30, Vector3(0, 0, 0)},
        {"head yaw absorbed right", 30, 0, 30, Vector3(0, 0, 0)},
        {"past the offset right", 60, 0, 30, Vector3(0, 15, 0)},
        {"past the offset left", -60, 0, 30, Vector3(0, -15, 0)},
        {"slightly up", 0, 10, 30, Vector3(-10, 0, 0)},
        {"too far right: limited", 80, 0, 30, Vector3(0, 30, 0)},
        {"too far up: limited", 0, 50, 30, Vector3(-30, 0, 0)},
        {"zero limit: always limited", 0, 0, 0, Vector3(0, 0, 0)},
        {"zero limit far right", 60, 0, 0, Vector3(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new face for each case, so that no earlier turn can carry over.
        MakeEyes(c.limit);
        ExpectAngles(eyes->EyeRotationFor(Direction(c.yaw, c.pitch)), c.expected);
    }
}

// Euler yaw is reported in [0, 360): a small look to the left is 340, not -20. Taking
// the raw difference would turn the eyes hard left; the signed difference keeps it small.
TEST_F(BusEyesTest, ASmallLookLeftAcrossTheSeamIsAbsorbedLikeOneToTheRight) {
    // As Euler yaw these are 340 and 316; read as signed angles, both lie within the 45 degrees
    // that are absorbed.
    for (float yaw : {-20.0f, -44.0f}) {
        SCOPED_TRACE(yaw);
        MakeEyes(30);
        ExpectAngles(eyes->EyeRotationFor(Direction(yaw, 0)), Vector3(0, 0, 0));
    }
}

TEST_F(BusEyesTest, LimitedRotationAddsTheInitialAngles) {
    MakeEyes(30, 20);
    // The turn is the full limit about the up axis, added to the initial yaw: 20 + 30 = 50.
    ExpectAngles(eyes->LimitedRotation(Vector3(1, 0, 0)), Vector3(0, 50, 0));
    // Straight ahead there is no axis: the initial angles alone.
    ExpectAngles(eyes->LimitedRotation(Vector3(0, 0, 1)), Vector3(0, 20, 0));
}

TEST_F(BusEyesTest, PupilsSitInFrontOfTheirOrbitsAndTheLeftOnesFaceBack) {
    MakeEyes(30);
    eyes->LookAtPoint(Direction(60, 0));
    // 60 degrees less the dead zone of 45. Both orbits get the same angles although they stand a
    // metre apart, so the eyes stay parallel.
    const Vector3 r(0, 15, 0);
    ExpectAngles(right->eulerAngles(), r);
    ExpectAngles(left->eulerAngles(), r);
    ExpectNear(rightBone->position(), right->position() + right->forward() * BusEyes::kPupilDistance);
    ExpectNear(leftBone->position(), left->position() + left->forward() * BusEyes::kPupilDistance);
    ExpectNear(rightBone->forward(), right->forward());
    ExpectNear(leftBone->forward(), -left->forward());
}

TEST_F(BusEyesTest, FollowsThePointerThroughTheMainCamera) {
    Screen::SetResolution(800, 600);
    // The face looks back at the camera 10 m in front of it.
    GameObject* camGo = GameObject::Create("Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition(Vector3(0, 0, -10));
    camGo->AddComponent<Camera>();
    MakeEyes(30, 180);
    // The centre of the 800 by 600 screen lies on the camera's axis, so the face, turned by 180
    // degrees, should look straight ahead along -z.
    InputInjector::MouseMove({400, 300});
    Step();
    eyes->EyeballsFollowCursor();
    EXPECT_NEAR(eyes->zOffset, 8.0f, 1e-3f);
    ExpectNear(right->forward(), Vector3(0, 0, -1));
    ExpectNear(rightBone->position(), right->position() + Vector3(0, 0, -BusEyes::kPupilDistance));
}

TEST_F(BusEyesTest, WithoutAMainCameraNothingMoves) {
    MakeEyes(30);
    // An angle the eyes would not choose themselves, so any write to the orbit would show.
    right->SetEulerAngles(Vector3(0, 5, 0));
    eyes->EyeballsFollowCursor();
    ExpectAngles(right->eulerAngles(), Vector3(0, 5, 0));
}

TEST_F(BusEyesTest, FollowingIsReachableByName) {
    const ClassInfo* info = ClassRegistry::FindByName("BusEyes");
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->FindHandler("EyeballsFollowCursor"), nullptr);
}

}  // namespace
