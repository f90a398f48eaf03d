/*
 * Checks that a mesh stays consistent while it is edited, and that the built-in primitives have
 * the expected size and winding. All tests but the one for primitives start from LampQuad. A
 * setter that would leave indices or attributes out of step with the vertices logs an error and
 * changes nothing. Faces wind clockwise, so cross(b - a, c - a) points towards the side they are
 * seen from, which both the normals and the primitive checks rely on.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

class MeshTest : public testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderr(false);
        Debug::ClearCapture();
    }
    World world;
};

// The lamp quad: two triangles, clockwise seen from -Z.
MeshPtr LampQuad(float w, float h) {
    auto m = Mesh::Create("quad");
    // Vertices go in first, because colours and UVs must match their count and triangle indices
    // must refer to existing ones.
    m->SetVertices({{0, 0, 0}, {0, h, 0}, {w, h, 0}, {w, 0, 0}});
    m->SetColors(std::vector<Color>(4, Color::yellow()));
    m->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

TEST_F(MeshTest, TrianglesRecalculateBounds) {
    auto m = LampQuad(2, 1);
    // SetTriangles has already computed these bounds. The quad runs from 0 to 2 and 0 to 1, and
    // extents are half the size.
    EXPECT_EQ(m->bounds().center, Vector3(1, 0.5f, 0));
    EXPECT_EQ(m->bounds().extents, Vector3(1, 0.5f, 0));
    // Explicit bounds stay until the next recalculation.
    m->SetBounds(Bounds(Vector3(0), Vector3(999, 999, 0.001f)));
    // Colours do not affect the shape, so setting them must leave the explicit bounds alone.
    m->SetColors(std::vector<Color>(4, Color::red()));
    EXPECT_EQ(m->bounds().size().x, 999.0f);
    m->RecalculateBounds();
    EXPECT_EQ(m->bounds().size().x, 2.0f);
}

TEST_F(MeshTest, NormalsFaceTheSideTrianglesAreClockwiseFrom) {
    auto m = LampQuad(1, 1);
    m->RecalculateNormals();
    ASSERT_EQ(m->normals().size(), 4u);
    for (auto& n : m->normals()) EXPECT_EQ(n, Vector3(0, 0, -1));

    // A shared vertex of two faces at a right angle averages them.
    auto bent = Mesh::Create("bent");
    bent->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
    // The first face has normal (0, 0, -1) and the second (-1, 0, 0). Their sum (-1, 0, -1),
    // scaled to length 1, gives -0.7071 in x and z.
    bent->SetTriangles({0, 1, 2, 0, 3, 1});
    bent->RecalculateNormals();
    Vector3 n0 = bent->normals()[0];
    EXPECT_NEAR(n0.x, -0.70710677f, 1e-6f);
    EXPECT_NEAR(n0.z, -0.70710677f, 1e-6f);
    EXPECT_NEAR(glm::length(n0), 1.0f, 1e-6f);
}

TEST_F(MeshTest, BadIndicesAndAttributeSizesAreRefused) {
    auto m = LampQuad(1, 1);
    uint64_t changes = m->changeCount();
    // In turn, these break a rule each: an index past the last vertex 3, a count that is not a
    // multiple of three, one UV for four vertices, too few vertices for the triangles, and a
    // submesh that does not exist.
    m->SetTriangles({0, 1, 4});
    m->SetTriangles({0, 1});
    m->SetUV({{0, 0}});
    m->SetVertices({{0, 0, 0}, {1, 1, 1}});  // the triangles reference vertex 3
    m->SetTriangles({0, 1, 2}, 3);
    EXPECT_EQ(Debug::Count(LogType::Error), 5);
    // An unmoved change count shows that the refused calls did not mark the mesh as modified.
    EXPECT_EQ(m->changeCount(), changes);
    EXPECT_EQ(m->vertexCount(), 4);
    EXPECT_EQ(m->triangles().size(), 6u);
    EXPECT_EQ(m->uv().size(), 4u);
}

TEST_F(MeshTest, SubMeshesAndClear) {
    auto m = LampQuad(1, 1);
    // The count has to be raised before submesh 1 can be filled.
    m->SetSubMeshCount(2);
    m->SetTriangles({0, 1, 2}, 0);
    m->SetTriangles({0, 2, 3}, 1);
    EXPECT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(m->GetTriangles(1), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(m->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // Reading a submesh out of range gives an empty list and, as the error count at the end shows,
    // logs nothing.
    EXPECT_TRUE(m->GetTriangles(7).empty());

    auto c32 = m->colors32();
    EXPECT_EQ(c32[0], Color32::FromColor(Color::yellow()));

    uint64_t changes = m->changeCount();
    m->Clear();
    EXPECT_GT(m->changeCount(), changes);
    EXPECT_EQ(m->vertexCount(), 0);
    EXPECT_TRUE(m->triangles().empty());
    EXPECT_TRUE(m->colors().empty());
    // After a clear a smaller mesh can be built again.
    m->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m->SetTriangles({0, 2, 1});
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
}

TEST_F(MeshTest, CopiesAreIndependent) {
    auto m = LampQuad(1, 1);
    Mesh copy(*m);
    copy.SetColors(std::vector<Color>(4, Color::blue()));
    EXPECT_EQ(m->colors()[0], Color::yellow());
    EXPECT_NE(copy.id(), m->id());
}

struct PrimitiveCase {
    PrimitiveType type;
    Vector3 size;
};

TEST_F(MeshTest, PrimitivesHaveTheEngineSizesAndOutwardClockwiseFaces) {
    const std::vector<PrimitiveCase> cases = {
        {PrimitiveType::Cube, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}},
        {PrimitiveType::Cylinder, {1, 2, 1}}, {PrimitiveType::Capsule, {1, 2, 1}},
        {PrimitiveType::Plane, {10, 0, 10}},  {PrimitiveType::Quad, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        MeshPtr m = Primitives::SharedMesh(c.type);
        ASSERT_TRUE(m);
        // Each call returns the same mesh, so editing it would affect all its users.
        EXPECT_EQ(m, Primitives::SharedMesh(c.type));
        Vector3 size = m->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
        EXPECT_NEAR(glm::length(m->bounds().center), 0.0f, 1e-5f);
        EXPECT_EQ(m->uv().size(), m->vertices().size());
        EXPECT_EQ(m->normals().size(), m->vertices().size());
        // Every face is clockwise seen from outside: its cross product points away
        // from the centre (for flat ones, along the normal).
        auto tris = m->triangles();
        ASSERT_FALSE(tris.empty());
        for (size_t t = 0; t < tris.size(); t += 3) {
            const auto& v = m->vertices();
            Vector3 a = v[tris[t]], b = v[tris[t + 1]], cc = v[tris[t + 2]];
            Vector3 face = glm::cross(b - a, cc - a);
            // The strict comparison also rejects triangles with no area, whose cross product is
            // zero.
            EXPECT_GT(Vec3::Dot(face, m->normals()[tris[t]]), 0.0f) << "triangle " << t / 3;
        }
    }
    EXPECT_EQ(Primitives::SharedMesh(PrimitiveType::Plane)->vertexCount(), 121);
    EXPECT_EQ(Primitives::SharedMesh(PrimitiveType::Quad)->normals()[0], Vector3(0, 0, -1));
    EXPECT_EQ(Primitives::SharedMesh(PrimitiveType::Plane)->normals()[0], Vector3(0, 1, 0));
}

}  // namespace
}  // namespace engine
