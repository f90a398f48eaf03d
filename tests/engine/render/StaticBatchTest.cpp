// Static batches: which marked renderers merge, that the merged mesh is the sum of its
// parts in the batch's space, and that any change that could make the merged copy stale
// takes the member out of its batch.
#include "engine/render/StaticBatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderClasses.h"

namespace engine {
namespace {

// Returns a new material object on each call, even for the same colour. Tests rely on this to tell
// equal parameters apart from the same object.
MaterialPtr Diffuse(const Color& c) {
    auto m = Material::Create("Diffuse");
    m->SetColor(c);
    return m;
}

// Puts one batch on a root that is both moved and turned, so batch space differs from world space
// and mixing them up shows in the results. Tests mark parts with Part() and then call Refresh()
// themselves, which does the merging; without that call a new part has no group.
class StaticBatchTest : public testing::Test {
protected:
    void SetUp() override {
        world_ = std::make_unique<World>();
        RegisterRenderClasses();
        root_ = GameObject::Create("Patch");
        root_->transform()->SetPosition({100, 0, 50});
        root_->transform()->SetRotation(Quat::Euler(0, 90, 0));
        batch_ = root_->AddComponent<StaticBatch>();
    }
    // Destroys the world here, before the fixture object itself goes. The raw pointers below must
    // not be used after this.
    void TearDown() override { world_.reset(); }

    // Makes a cube whose position and scale are local to the given parent, or to the batch root if
    // none is given. The part is parented before it is marked, because the batch refuses renderers
    // that are not below it. With mark set to false it stays an ordinary child.
    MeshRenderer* Part(const MaterialPtr& m, const Vector3& at, const Vector3& scale = Vector3(1),
                       Transform* parent = nullptr, bool mark = true) {
        GameObject* g = CreatePrimitive(PrimitiveType::Cube, m, "Part");
        g->transform()->SetParent(parent ? parent : root_->transform(), false);
        g->transform()->SetLocalPosition(at);
        g->transform()->SetLocalScale(scale);
        auto* r = g->GetComponent<MeshRenderer>();
        if (mark)
            batch_->Add(r);
        return r;
    }
    void Step() { world_->Step(1.0f / 60.0f); }

    std::unique_ptr<World> world_;
    GameObject* root_ = nullptr;
    StaticBatch* batch_ = nullptr;
};

// Six parts give three groups: the two grass parts together, the road part alone, and the road
// part on layer 5 alone. Members add up to 2 + 1 + 1 = 4; the unmarked and the transparent part
// have no group.
TEST_F(StaticBatchTest, MarkedOpaqueRenderersMergeByMaterialParameters) {
    MaterialPtr grass = Diffuse({0, 1, 0, 1});
    MaterialPtr sameGrass = Diffuse({0, 1, 0, 1});  // another object, the same parameters
    MaterialPtr road = Diffuse({0.4f, 0.4f, 0.4f, 1});
    MeshRenderer* a = Part(grass, {0, 0, 0});
    MeshRenderer* b = Part(sameGrass, {2, 0, 0});
    MeshRenderer* c = Part(road, {4, 0, 0});
    // Has the same material as the first part, so only the missing mark can keep it out.
    MeshRenderer* unmarked = Part(grass, {6, 0, 0}, Vector3(1), nullptr, false);
    auto glass = Material::Create("Transparent/Diffuse");
    MeshRenderer* transparent = Part(glass, {8, 0, 0});
    MeshRenderer* other = Part(road, {10, 0, 0});
    other->gameObject()->SetLayer(5);  // cameras cull by layer: its own group

    batch_->Refresh();
    ASSERT_EQ(batch_->groups().size(), 3u);
    EXPECT_EQ(StaticBatch::GroupOf(*a), StaticBatch::GroupOf(*b));
    EXPECT_NE(StaticBatch::GroupOf(*a), StaticBatch::GroupOf(*c));
    EXPECT_NE(StaticBatch::GroupOf(*c), StaticBatch::GroupOf(*other));
    EXPECT_EQ(StaticBatch::GroupOf(*a)->members, 2u);
    EXPECT_EQ(StaticBatch::GroupOf(*unmarked), nullptr);
    EXPECT_EQ(StaticBatch::GroupOf(*transparent), nullptr);
    EXPECT_EQ(batch_->batchedCount(), 4u);
}

TEST_F(StaticBatchTest, MergedMeshIsTheSumOfItsPartsInTheBatchSpace) {
    MaterialPtr m = Diffuse(Color::white());
    Transform* node = GameObject::Create("Node")->transform();
    // The node adds a level with its own turn between batch and part, so the part's local matrix
    // alone is not enough to place it.
    node->SetParent(root_->transform(), false);
    node->SetLocalPosition({0, 1, 3});
    node->SetLocalRotation(Quat::Euler(0, 30, 0));
    MeshRenderer* a = Part(m, {1, 2, 3}, {2, 1, 1});
    MeshRenderer* b = Part(m, {-4, 0, 1}, {1, 3, 1}, node);
    // A negative scale on one axis mirrors the cube and so reverses the winding of its triangles.
    MeshRenderer* mirrored = Part(m, {0, 0, -5}, {-1, 1, 1});
    batch_->Refresh();
    StaticBatch::Group* g = StaticBatch::GroupOf(*a);
    ASSERT_TRUE(g && g->mesh);
    const Mesh& merged = *g->mesh;

    // Takes a point from part space to world space and then into the batch root's space. The root
    // stands at (100, 0, 50) with a quarter turn, so vertices merged in world space would be far
    // off.
    const Matrix4x4 toRoot = root_->transform()->worldToLocalMatrix();
    // These two hold where the current part starts in the merged vertex and index arrays. Both
    // grow by the part's size after each round.
    int vertex = 0;
    size_t index = 0;
    // The order is the one in which the parts were marked. The merged mesh has to keep it, since
    // the offsets are worked out from it.
    for (MeshRenderer* r : {a, b, mirrored}) {
        const Mesh& part = *r->mesh();
        const Matrix4x4 rel = toRoot * r->transform()->localToWorldMatrix();
        for (int i = 0; i < part.vertexCount(); ++i) {
            const Vector3 want = Mat4::MultiplyPoint3x4(rel, part.vertices()[static_cast<size_t>(i)]);
            const Vector3 got = merged.vertices()[static_cast<size_t>(vertex + i)];
            EXPECT_NEAR(Vec3::Distance(want, got), 0.0f, 1e-4f) << r->gameObject()->name() << " vertex " << i;
            // Normals keep their direction.
            const Vector3 n =
                Vec3::Normalized(Mat4::MultiplyVector(rel, part.normals()[static_cast<size_t>(i)]));
            const Vector3 gn = Vec3::Normalized(merged.normals()[static_cast<size_t>(vertex + i)]);
            // Cube normals lie along the scaled axes, so applying the matrix to them directly
            // keeps the right direction even with uneven scale. A mesh with slanted normals would
            // need the inverse transpose here. The limit 0.999 allows an angle of about 2.5
            // degrees.
            EXPECT_GT(Vec3::Dot(n, gn), 0.999f) << "normal " << i;
        }
        const auto& tris = part.GetTriangles(0);
        // For the mirrored part the last two corners of each triangle must be swapped, or its
        // faces would point inwards. With a vertex offset of 10, triangle (0, 1, 2) becomes (10,
        // 12, 11) instead of (10, 11, 12).
        const bool flip = r == mirrored;
        for (size_t t = 0; t < tris.size(); t += 3) {
            const auto& mt = merged.GetTriangles(0);
            EXPECT_EQ(mt[index + t], vertex + tris[t]);
            EXPECT_EQ(mt[index + t + 1], vertex + tris[t + (flip ? 2 : 1)]);
            EXPECT_EQ(mt[index + t + 2], vertex + tris[t + (flip ? 1 : 2)]);
        }
        vertex += part.vertexCount();
        index += tris.size();
    }
    // Equal totals show that nothing was added or left over after the last part.
    EXPECT_EQ(merged.vertexCount(), vertex);
    EXPECT_EQ(merged.GetTriangles(0).size(), index);

    // The world bounds are the parts' bounds together.
    Bounds want = a->bounds();
    want.Encapsulate(b->bounds());
    want.Encapsulate(mirrored->bounds());
    EXPECT_NEAR(Vec3::Distance(g->worldBounds.min(), want.min()), 0.0f, 1e-3f);
    EXPECT_NEAR(Vec3::Distance(g->worldBounds.max(), want.max()), 0.0f, 1e-3f);
}

// Moving the root leaves every part where it was relative to the batch, so the merged mesh still
// fits and only the world bounds have to follow.
TEST_F(StaticBatchTest, MovingTheBatchMovesItsBoundsNotItsMembership) {
    MeshRenderer* a = Part(Diffuse(Color::white()), {1, 0, 0});
    batch_->Refresh();
    const Bounds before = StaticBatch::GroupOf(*a)->worldBounds;
    // World space matters here: the root is turned by 90 degrees about Y, so a move along its own
    // Z axis would go along world X and not match the expected (0, 0, 40).
    root_->transform()->Translate({0, 0, 40}, Space::World);
    batch_->Refresh();
    ASSERT_NE(StaticBatch::GroupOf(*a), nullptr);
    EXPECT_NEAR(
        Vec3::Distance(StaticBatch::GroupOf(*a)->worldBounds.center, before.center + Vector3(0, 0, 40)), 0.0f,
        1e-3f);
    // The group has a single member, so its bounds must also agree with what that renderer reports
    // by itself.
    EXPECT_NEAR(Vec3::Distance(StaticBatch::GroupOf(*a)->worldBounds.center, a->bounds().center), 0.0f,
                1e-3f);
}

// One way to make a merged copy stale. The change is applied after the first merge and may destroy
// the renderer it is given.
struct LeaveCase {
    const char* name;
    std::function<void(MeshRenderer&)> change;
};

// GoogleTest finds this by argument lookup and prints the name for a parameter; without it the
// struct would appear as raw bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

// The base fixture is a plain test class, so the parameter comes in through WithParamInterface
// rather than TestWithParam.
class StaticBatchLeaveTest : public StaticBatchTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(StaticBatchLeaveTest, AChangedMemberLeavesAndTheRestIsMergedAgain) {
    // Two material objects with the same parameters share the group.
    MeshRenderer* stays = Part(Diffuse(Color::white()), {0, 0, 0});
    // Held through a Ref because the "Destroyed" case removes the object. The checks below test it
    // before use, which a raw pointer would not allow.
    Ref<MeshRenderer> changed = Part(Diffuse(Color::white()), {3, 0, 0});
    batch_->Refresh();
    StaticBatch::Group* g = StaticBatch::GroupOf(*stays);
    ASSERT_EQ(g->members, 2u);
    // Both members are the same cube mesh, so exactly half of this count must remain once one has
    // left.
    const int both = g->mesh->vertexCount();

    GetParam().change(*changed.Get());
    batch_->Refresh();
    if (changed) {
        EXPECT_EQ(StaticBatch::GroupOf(*changed), nullptr);
    }
    // The group object has to survive the new merge, with only its contents changed. This is
    // asserted before g is read again.
    ASSERT_EQ(StaticBatch::GroupOf(*stays), g);
    EXPECT_EQ(g->members, 1u);
    EXPECT_EQ(g->mesh->vertexCount(), both / 2);
    // It stays out, even once it is back as it was.
    batch_->Refresh();
    if (changed) {
        EXPECT_EQ(StaticBatch::GroupOf(*changed), nullptr);
    }
}

// Some of these changes leave the picture as it was: MaterialSwapped sets another white material,
// OwnMaterialCopied only reads material(), and MeshEdited sets an equal copy of the mesh. The
// member must leave in those cases too, since it no longer uses the objects it was merged with.
INSTANTIATE_TEST_SUITE_P(
    Changes, StaticBatchLeaveTest,
    testing::Values(LeaveCase{"Moved",
                              [](MeshRenderer& r) {
                                  r.transform()->Translate({0, 1, 0});
                              }},
                    LeaveCase{"Scaled",
                              [](MeshRenderer& r) {
                                  r.transform()->SetLocalScale({2, 2, 2});
                              }},
                    LeaveCase{"Reparented",
                              [](MeshRenderer& r) {
                                  r.transform()->SetParent(GameObject::Create("Elsewhere")->transform());
                              }},
                    LeaveCase{"RendererDisabled", [](MeshRenderer& r) { r.SetEnabled(false); }},
                    LeaveCase{"ObjectDeactivated", [](MeshRenderer& r) { r.gameObject()->SetActive(false); }},
                    LeaveCase{"LayerChanged", [](MeshRenderer& r) { r.gameObject()->SetLayer(4); }},
                    LeaveCase{"MaterialSwapped",
                              [](MeshRenderer& r) { r.SetSharedMaterial(Diffuse(Color::white())); }},
                    LeaveCase{"OwnMaterialCopied", [](MeshRenderer& r) { r.material(); }},
                    LeaveCase{"MaterialColourChanged",
                              [](MeshRenderer& r) { r.sharedMaterial()->SetColor(Color::red()); }},
                    LeaveCase{"MeshEdited",
                              [](MeshRenderer& r) {
                                  // Copies the mesh into a new object with the same data, so only
                                  // the identity of the filter's mesh changes.
                                  auto mesh = std::make_shared<Mesh>(*r.mesh());
                                  r.GetComponent<MeshFilter>()->SetSharedMesh(mesh);
                              }},
                    LeaveCase{"Destroyed", [](MeshRenderer& r) { DestroyImmediate(r.gameObject()); }}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// What counts is whether a member uses the very material object the group draws with. Before the
// change all three look alike; afterwards the group draws red, which is right for the two users
// and wrong for the separate white material, so the count falls from 3 to 2.
TEST_F(StaticBatchTest, AChangeToTheGroupsOwnMaterialKeepsItsUsersAndDropsTheLookAlikes) {
    MaterialPtr shared = Diffuse(Color::white());
    MeshRenderer* a = Part(shared, {0, 0, 0});
    MeshRenderer* b = Part(shared, {3, 0, 0});
    MeshRenderer* alike = Part(Diffuse(Color::white()), {6, 0, 0});
    batch_->Refresh();
    ASSERT_EQ(StaticBatch::GroupOf(*a)->members, 3u);
    // The group draws with `shared`: its users still draw right, the look-alike would not.
    shared->SetColor(Color::red());
    batch_->Refresh();
    EXPECT_EQ(StaticBatch::GroupOf(*a), StaticBatch::GroupOf(*b));
    EXPECT_EQ(StaticBatch::GroupOf(*a)->members, 2u);
    EXPECT_EQ(StaticBatch::GroupOf(*alike), nullptr);
}

// Being disabled at the first merge takes a renderer out for good: enabling it later and
// refreshing again does not bring it in.
TEST_F(StaticBatchTest, ARendererSwitchedOffBeforeTheFirstMergeIsNeverBatched) {
    MaterialPtr m = Diffuse(Color::white());
    MeshRenderer* on = Part(m, {0, 0, 0});
    MeshRenderer* off = Part(m, {3, 0, 0});
    off->SetEnabled(false);
    batch_->Refresh();
    off->SetEnabled(true);
    batch_->Refresh();
    EXPECT_EQ(StaticBatch::GroupOf(*off), nullptr);
    EXPECT_EQ(StaticBatch::GroupOf(*on)->members, 1u);
}

TEST_F(StaticBatchTest, ADisabledOrDestroyedBatchLeavesItsMembersToDrawAlone) {
    MeshRenderer* a = Part(Diffuse(Color::white()), {0, 0, 0});
    batch_->Refresh();
    ASSERT_NE(StaticBatch::GroupOf(*a), nullptr);
    // Takes effect without a Refresh(), so the members can draw by themselves at once. Enabling
    // the batch again restores the groups in the same way.
    batch_->SetEnabled(false);
    EXPECT_EQ(StaticBatch::GroupOf(*a), nullptr);
    batch_->SetEnabled(true);
    EXPECT_NE(StaticBatch::GroupOf(*a), nullptr);
    DestroyImmediate(batch_);
    // The member outlives its batch, so its link back must be cleared by the time the batch is
    // freed, or batch() would return a dangling pointer.
    Step();  // frees it
    EXPECT_EQ(StaticBatch::GroupOf(*a), nullptr);
    EXPECT_EQ(a->batch(), nullptr);
}

// The cube has no parent, so it is not below the batch root. Add() must log an error and leave the
// member list empty.
TEST_F(StaticBatchTest, OnlyRenderersUnderTheBatchCanBeMarked) {
    GameObject* outside = CreatePrimitive(PrimitiveType::Cube, Diffuse(Color::white()), "Outside");
    batch_->Add(outside->GetComponent<MeshRenderer>());
    EXPECT_EQ(batch_->memberCount(), 0u);
    EXPECT_GT(Debug::Count(LogType::Error), 0);
}

}  // namespace
}  // namespace engine
