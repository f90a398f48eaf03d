/*
 * Checks what rays report in small scenes of boxes, spheres, a capsule and meshes: the nearest
 * hit, the sorted list of hits, filtering by layer and trigger, and a ray against one chosen
 * collider. A test places its objects in the fixture's world and queries straight away, nearly
 * always without a step in between, so the queries themselves must pick up the poses, sizes and
 * settings just written. Expected distances and points follow from the box, sphere and capsule
 * sizes by plain arithmetic.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::MakeBox;
using physics_test::MakeSphere;

namespace {

using RaycastTest = WorldTest;

// Starts at z = -10 and runs along +z, so a surface at world z is hit at distance z + 10.
const Ray kForward(Vector3(0, 0, -10), Vec3::forward);

TEST_F(RaycastTest, ClosestHitReportsPointNormalDistanceAndCollider) {
    // Made before the nearer box, so a query that returned the first collider created would fail
    // here.
    GameObject* far = MakeBox("Far", Vector3(0, 0, 10), Vector3(2));
    GameObject* near = MakeBox("Near", Vector3(0, 0, 0), Vector3(2));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_EQ(hit.collider(), near->GetComponent<Collider>());
    EXPECT_EQ(hit.transform(), near->transform());
    // Null because the box was given no Rigidbody; the hit's transform is then that of the
    // collider's own object.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-5f);
    EXPECT_NEAR(hit.point.z, -1.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-6f);
    // A ray of 8.5 ends at z = -1.5, half a unit short of the near box's face at z = -1.
    EXPECT_FALSE(Physics::Raycast(kForward, 8.5f));
    (void)far;
}

// The boxes stand in line on three layers, so the nearest one whose layer is in the mask must win.
// Leaving out Default skips Plain, and Zebra at z = 5 then comes before Hidden at z = 10. An empty
// mask sees nothing.
TEST_F(RaycastTest, LayerMasksChooseWhatTheRaySees) {
    MakeBox("Plain", Vector3(0, 0, 0), Vector3(1));
    GameObject* zebra = MakeBox("Zebra", Vector3(0, 0, 5), Vector3(1));
    zebra->SetLayer("zebra");
    GameObject* hidden = MakeBox("Hidden", Vector3(0, 0, 10), Vector3(1));
    hidden->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
    struct Case {
        int mask;
        const char* expected;  // nullptr: no hit
    } cases[] = {
        {Physics::DefaultRaycastLayers, "Plain"},
        {LayerMask::GetMask({"zebra"}), "Zebra"},
        {LayerMask::GetMask({"Ignore Raycast"}), "Hidden"},
        {LayerMask::GetMask({"Water", "UI"}), nullptr},
        {Physics::AllLayers & ~LayerMask::GetMask({"Default"}), "Zebra"},
        {0, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The mask follows the length in the argument list, so the unlimited length has to be
        // written out to reach it.
        bool got = Physics::Raycast(kForward, hit, kInfiniteRayLength, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(got) << "mask " << c.mask;
        } else {
            ASSERT_TRUE(got) << "mask " << c.mask;
            EXPECT_EQ(hit.collider()->gameObject()->name(), c.expected) << "mask " << c.mask;
        }
    }
    // The default mask never sees the ignore-raycast layer, even alone.
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(0, 0, 8), Vec3::forward), 5.0f));
}

// The trigger volume stands in front of a solid wall, so the name of the first hit tells whether
// triggers were counted. UseGlobal follows the project setting, while Ignore and Collide override
// it: after the setting is turned off, Collide still finds the volume.
TEST_F(RaycastTest, TriggersAreHitAsTheProjectAndTheQuerySay) {
    MakeBox("Volume", Vector3(0, 0, 0), Vector3(2), true);
    MakeBox("Wall", Vector3(0, 0, 5), Vector3(2));
    auto first = [&](QueryTriggerInteraction q) {
        RaycastHit hit;
        return Physics::Raycast(kForward, hit, kInfiniteRayLength, Physics::DefaultRaycastLayers, q)
                   ? hit.collider()->gameObject()->name()
                   : std::string("none");
    };
    EXPECT_TRUE(Physics::queriesHitTriggers());
    EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "Volume");
    EXPECT_EQ(first(QueryTriggerInteraction::Ignore), "Wall");
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "Wall");
    EXPECT_EQ(first(QueryTriggerInteraction::Collide), "Volume");
}

// Front faces lie at z = -0.5, 3.5, 7.5 and 11.5, giving distances 9.5, 13.5, 17.5 and 21.5. The
// row mixes static boxes, a box on a kinematic body and a trigger sphere, and the hits must be
// sorted across all of them. Aside spans x 4.5 to 5.5 and is missed.
TEST_F(RaycastTest, RaycastAllReturnsEveryColliderNearestFirst) {
    // Made out of distance order on purpose.
    MakeBox("C", Vector3(0, 0, 8), Vector3(1));
    MakeBox("A", Vector3(0, 0, 0), Vector3(1));
    MakeSphere("D", Vector3(0, 0, 12), 0.5f, true);
    GameObject* b = MakeBox("B", Vector3(0, 0, 4), Vector3(1));
    b->AddComponent<Rigidbody>()->SetIsKinematic(true);
    MakeBox("Aside", Vector3(5, 0, 4), Vector3(1));
    auto hits = Physics::RaycastAll(kForward);
    ASSERT_EQ(hits.size(), 4u);
    const char* order[] = {"A", "B", "C", "D"};
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].collider()->gameObject()->name(), order[i]);
        if (i) {
            EXPECT_LT(hits[i - 1].distance, hits[i].distance);
        }
    }
    EXPECT_EQ(Physics::RaycastAll(kForward, 14.0f).size(), 2u);  // reaches A and B only
    // Ignoring triggers drops D, the only trigger in the row, and leaves three hits.
    EXPECT_EQ(Physics::RaycastAll(kForward, kInfiniteRayLength, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore)
                  .size(),
              3u);
}

// The ray starts at the centre of Room, which spans -2 to 2. Its far wall at z = 2 must not be
// reported on the way out, so the first hit is Ball's near side at z = 9.
TEST_F(RaycastTest, RayStartingInsideAColliderDoesNotHitIt) {
    MakeBox("Room", Vector3(0), Vector3(4));
    MakeSphere("Ball", Vector3(0, 0, 10), 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0), Vec3::forward), hit));
    EXPECT_EQ(hit.collider()->gameObject()->name(), "Ball");
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
}

// The box's face is 5005 units from the ray's start. The largest float and infinity both work as
// unlimited lengths, whereas a NaN or negative length, a zero direction and a NaN origin give no
// hit rather than an error.
TEST_F(RaycastTest, UnlimitedAndInvalidLengths) {
    MakeBox("Distant", Vector3(0, 0, 5000), Vector3(10));
    EXPECT_TRUE(Physics::Raycast(kForward, std::numeric_limits<float>::max()));
    EXPECT_TRUE(Physics::Raycast(kForward, std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(Physics::Raycast(kForward, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(Physics::Raycast(kForward, -1.0f));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, -10), Vector3(0)));
    EXPECT_FALSE(Physics::Raycast(Vector3(std::numeric_limits<float>::quiet_NaN()), Vec3::forward));
}

// No step runs between the writes and the queries, so moving, scaling and disabling must reach the
// next ray by themselves. With a z scale of 4 the unit box spans z -2 to 2, which puts the hit at
// -2.
TEST_F(RaycastTest, QueriesSeeTransformChangesBeforeTheNextStep) {
    GameObject* box = MakeBox("Box", Vector3(0, 0, 0), Vector3(1));
    EXPECT_TRUE(Physics::Raycast(kForward));
    box->transform()->SetPosition(Vector3(3, 0, 0));
    EXPECT_FALSE(Physics::Raycast(kForward));
    box->transform()->SetPosition(Vector3(0, 0, 0));
    box->transform()->SetLocalScale(Vector3(1, 1, 4));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_NEAR(hit.point.z, -2.0f, 1e-5f);
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(kForward));
}

TEST_F(RaycastTest, RotatedAndOffsetShapes) {
    GameObject* box = MakeBox("Box", Vector3(0), Vector3(2));
    // The offset is local, so the rotation below carries the box to (3, 0, 0), with its top at y =
    // 1.
    box->GetComponent<BoxCollider>()->SetCenter(Vector3(0, 0, 3));
    box->transform()->SetRotation(Quat::Euler(0, 90, 0));  // local +z is world +x
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(3, 10, 0), Vec3::down), hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-5f);
    // This is where the box would be if its centre offset ignored the rotation; it really spans z
    // -1 to 1.
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(0, 10, 3), Vec3::down)));

    GameObject* pill = GameObject::Create("Pill");
    pill->transform()->SetPosition(Vector3(20, 0, 0));
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    // The height includes the round caps: half of 4 on each side of x = 20. The straight part runs
    // from 18.5 to 21.5, so the downward ray at x = 21 meets it at one radius, y = 0.5, with the
    // normal straight up.
    capsule->SetHeight(4);
    capsule->SetDirection(0);  // along x: ends at x = 18 and 22
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(10, 0, 0), Vec3::right), hit));
    EXPECT_NEAR(hit.point.x, 18.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(21, 10, 0), Vec3::down), hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

// A unit square in the plane z = 0 whose texture coordinates equal its x and y. The triangles
// share the diagonal from (0, 0) to (1, 1): triangle 0 lies below it and triangle 1 above.
std::shared_ptr<Mesh> Quad() {
    auto mesh = Mesh::Create("quad");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    mesh->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});  // front faces towards +z
    return mesh;
}

// Undoing position and scale gives u = (x - 10) / 2 and v = y / 4, so (11.5, 0.8) becomes (0.75,
// 0.2), which is below the diagonal and in triangle 0. The last case lies on the shared diagonal
// and expects triangle 0.
TEST_F(RaycastTest, TextureCoordinateOnATwoTriangleQuad) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->transform()->SetPosition(Vector3(10, 0, 0));
    canvas->transform()->SetLocalScale(Vector3(2, 4, 1));  // the quad spans x 10..12, y 0..4
    auto* collider = canvas->AddComponent<MeshCollider>();
    collider->SetSharedMesh(Quad());
    struct Case {
        Vector2 at;  // world x, y
        Vector2 uv;
        int triangle;
    } cases[] = {
        {{11.5f, 0.8f}, {0.75f, 0.2f}, 0},
        {{10.5f, 2.4f}, {0.25f, 0.6f}, 1},
        {{10.0f, 0.0f}, {0.0f, 0.0f}, 0},
        {{11.0f, 2.0f}, {0.5f, 0.5f}, 0},
    };
    for (const Case& c : cases) {
        Ray ray(Vector3(c.at.x, c.at.y, 5), Vec3::back);
        RaycastHit hit;
        ASSERT_TRUE(collider->Raycast(ray, hit, kInfiniteRayLength)) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-5f);
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-5f);
        EXPECT_EQ(hit.triangleIndex, c.triangle);
        EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
        EXPECT_NEAR(hit.normal.z, 1.0f, 1e-5f);
        RaycastHit world;
        // The world query must fill in the same texture coordinate as the collider's own ray.
        ASSERT_TRUE(Physics::Raycast(ray, world));
        EXPECT_EQ(world.collider(), collider);
        EXPECT_NEAR(world.textureCoord.x, c.uv.x, 1e-5f);
        EXPECT_NEAR(world.textureCoord.y, c.uv.y, 1e-5f);
    }
    RaycastHit hit;
    EXPECT_FALSE(collider->Raycast(Ray(Vector3(12.5f, 1, 5), Vec3::back), hit, kInfiniteRayLength));
    // Back faces are not hit unless the project asks for them.
    Ray fromBehind(Vector3(11, 1, -5), Vec3::forward);
    EXPECT_FALSE(collider->Raycast(fromBehind, hit, kInfiniteRayLength));
    Physics::SetQueriesHitBackfaces(true);
    ASSERT_TRUE(collider->Raycast(fromBehind, hit, kInfiniteRayLength));
    EXPECT_NEAR(hit.textureCoord.x, 0.5f, 1e-5f);
    EXPECT_NEAR(hit.textureCoord.y, 0.25f, 1e-5f);
}

TEST_F(RaycastTest, MeshColliderFollowsMeshChangesAndRejectsBadTriangles) {
    GameObject* canvas = GameObject::Create("Canvas");
    auto* collider = canvas->AddComponent<MeshCollider>();
    auto mesh = Quad();
    collider->SetSharedMesh(mesh);
    Ray ray(Vector3(0.5f, 0.5f, 5), Vec3::back);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    // Moving the vertices moves the collider too.
    mesh->SetVertices({{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}});
    // The mesh was changed in place and not assigned again, so the collider has to notice the new
    // vertices itself.
    EXPECT_FALSE(Physics::Raycast(ray));
    EXPECT_TRUE(Physics::Raycast(Ray(Vector3(2.5f, 0.5f, 5), Vec3::back)));
    // A mesh without triangles is no geometry at all, not a crash.
    collider->SetSharedMesh(Mesh::Create("empty"));
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(2.5f, 0.5f, 5), Vec3::back)));
    // The steps with an empty mesh, and below with none, have no expectation of their own: they
    // must simply run through.
    Step(2);
    collider->SetSharedMesh(nullptr);
    Step(2);
}

// A ray through the world would stop at Cover, whose face is at z = -1.5. Asking the collider
// itself passes over whatever stands in between and finds the sphere's near side at z = 4,
// distance 14, so a length of 10 falls short.
TEST_F(RaycastTest, ColliderRaycastTestsOnlyThatColliderAndOnlyWhileEnabled) {
    GameObject* knob = MakeSphere("Knob", Vector3(0, 0, 5), 1.0f);
    knob->SetLayer("DrivingTouchables");
    MakeBox("Cover", Vector3(0, 0, 0), Vector3(3));  // in front of the knob
    auto* collider = knob->GetComponent<SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(collider->Raycast(kForward, hit, kInfiniteRayLength));
    EXPECT_EQ(hit.collider(), collider);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-5f);
    EXPECT_FALSE(collider->Raycast(kForward, hit, 10.0f));  // too short
    collider->SetEnabled(false);
    EXPECT_FALSE(collider->Raycast(kForward, hit, kInfiniteRayLength));
}

}  // namespace
