/*
 * Merges the meshes of marked renderers under one object into combined meshes, grouped by layer
 * and look-alike material, and takes a renderer out again once it stops matching what was merged.
 * Add records a member; the merging waits for Refresh, which tests the members already in, tries
 * the new ones, rebuilds the groups marked in dirty_ and then updates the world bounds. Members
 * refer to groups by index, so groups_ and dirty_ grow together and do not shrink. The link runs
 * both ways: batch_ and batchGroup_ on the renderer let GroupOf tell a backend which group draws
 * it.
 */
#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/LiveInstances.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Function-local, so the list exists before the first batch registers, even if that batch is built
// during static initialisation.
LiveInstances<StaticBatch>& allBatches() {
    static LiveInstances<StaticBatch> all;
    return all;
}

// A material without a shader is judged by the fallback. The queue test also catches opaque
// shaders whose material draws late: AlphaTest at 2450 can still be batched, 2501 or 3000 cannot.
bool Transparent(const Material& m) {
    const Shader* s = m.shader() ? m.shader() : Shader::Fallback();
    return s->blend == BlendMode::AlphaBlend || s->blend == BlendMode::Additive || m.renderQueue() > 2500;
}

bool Alive(const Component* c) {
    return c && !c->IsDestroying() && c->gameObject() && !c->gameObject()->IsDestroying();
}

// The pose of `t` in the space of `root`, from the local poses alone, so that a moving
// root changes nothing here (an exact comparison stays meaningful). False when `t` is
// not under `root`.
bool RelativePose(const Transform* t, const Transform* root, Matrix4x4* out) {
    // Each ancestor's matrix goes on the left: for root > a > b the loop starts with b and ends
    // with a * b. The root's own matrix is left out, so t equal to root gives the identity.
    Matrix4x4 m(1.0f);
    for (; t && t != root; t = t->parent())
        m = Mat4::TRS(t->localPosition(), t->localRotation(), t->localScale()) * m;
    if (t != root)
        return false;
    *out = m;
    return true;
}

}  // namespace

StaticBatch::StaticBatch() {
    allBatches().Add(this);
    RenderSystem::Ensure();
}

StaticBatch::~StaticBatch() {
    allBatches().Remove(this);
    // Renderers may outlive the batch, so their links back are cleared; a renderer that points
    // elsewhere is left alone.
    for (Member& m : members_)
        if (MeshRenderer* r = m.renderer.Get(); r && r->batch_.Get() == this) {
            r->batch_ = nullptr;
            r->batchGroup_ = -1;
        }
}

const std::vector<StaticBatch*>& StaticBatch::All() {
    return allBatches().Registered();
}

void StaticBatch::Add(MeshRenderer* renderer) {
    if (!renderer)
        return;
    // Adding twice to the same batch returns quietly. The link stays set after a member has left,
    // so a second Add does not bring it back in.
    if (StaticBatch* other = renderer->batch_.Get(); other) {
        if (other != this)
            Debug::LogError("StaticBatch: " + renderer->gameObject()->name() +
                            " is already in another batch");
        return;
    }
    // Computed just to test that the renderer is in the subtree; Join takes the pose again, since
    // it may change before the next Refresh.
    Matrix4x4 relative;
    if (!RelativePose(renderer->transform(), transform(), &relative)) {
        Debug::LogError("StaticBatch: " + renderer->gameObject()->name() + " is not under " +
                        gameObject()->name());
        return;
    }
    renderer->batch_ = this;
    renderer->batchGroup_ = -1;
    Member m;
    m.renderer = renderer;
    members_.push_back(std::move(m));
}

Matrix4x4 StaticBatch::localToWorld() const {
    return transform()->localToWorldMatrix();
}

size_t StaticBatch::batchedCount() const {
    return static_cast<size_t>(
        std::count_if(members_.begin(), members_.end(), [](const Member& m) { return m.batched; }));
}

// The result points into groups_, which may reallocate when Join adds a group. Look it up again
// after a Refresh instead of keeping it.
StaticBatch::Group* StaticBatch::GroupOf(const MeshRenderer& renderer) {
    StaticBatch* b = renderer.batch_.Get();
    if (!b || renderer.batchGroup_ < 0 || renderer.IsDestroying() || !b->isActiveAndEnabled() ||
        b->IsDestroying())
        return nullptr;
    return &b->groups_[static_cast<size_t>(renderer.batchGroup_)];
}

// Compares a batched member with what Join recorded; false makes Refresh drop it. It indexes
// groups_ with m.group, so the member must have joined before.
bool StaticBatch::StillFits(Member& m) {
    MeshRenderer* r = m.renderer.Get();
    if (!Alive(r) || !r->enabled() || !r->gameObject()->activeInHierarchy() ||
        r->gameObject()->layer() != m.layer)
        return false;
    const auto& mats = r->sharedMaterials();
    if (mats.size() != 1 || mats[0] != m.material)
        return false;
    // The group draws with its own material: its users still draw right after a change;
    // a member with a look-alike stays only while the two still look alike.
    const Group& group = groups_[static_cast<size_t>(m.group)];
    if (m.material != group.material &&
        (m.material->changeCount() != m.materialChange ||
         group.material->changeCount() != group.materialChange) &&
        !m.material->SameParameters(*group.material))
        return false;
    m.materialChange = m.material->changeCount();
    MeshPtr mesh = r->mesh();
    if (!mesh || mesh != m.mesh.lock() || mesh->changeCount() != m.meshChange)
        return false;
    const Transform* t = r->transform();
    // A new version may come from the root moving, so the relative pose decides. With the root
    // going from x = 0 to 50, a member at local x = 3 still has the same matrix and stays; storing
    // the version spares the walk next time.
    if (t->worldVersion() != m.worldVersion) {
        Matrix4x4 now;
        if (!RelativePose(t, transform(), &now) || now != m.relative)
            return false;
        m.worldVersion = t->worldVersion();
    }
    return true;
}

// Takes a member in and records the state StillFits later checks. A renderer that is disabled or
// unsuitable at this moment stays out, because Refresh makes one attempt per member.
bool StaticBatch::Join(Member& m) {
    MeshRenderer* r = m.renderer.Get();
    if (!Alive(r) || !r->enabled() || !r->gameObject()->activeInHierarchy())
        return false;
    const auto& mats = r->sharedMaterials();
    if (mats.size() != 1 || !mats[0] || Transparent(*mats[0]))
        return false;
    MeshPtr mesh = r->mesh();
    if (!mesh || mesh->subMeshCount() != 1 || mesh->vertexCount() == 0)
        return false;
    if (!RelativePose(r->transform(), transform(), &m.relative))
        return false;
    m.material = mats[0];
    m.materialChange = m.material->changeCount();
    m.mesh = mesh;
    m.meshChange = mesh->changeCount();
    m.layer = r->gameObject()->layer();
    m.worldVersion = r->transform()->worldVersion();
    // Same parameters, same layer (cameras cull by layer): the same group.
    size_t g = 0;
    // A group that lost all its members keeps its material and layer, so it can match here and be
    // filled again.
    for (; g < groups_.size(); ++g)
        if (groups_[g].layer == m.layer && groups_[g].material &&
            (groups_[g].material == m.material || groups_[g].material->SameParameters(*m.material)))
            break;
    if (g == groups_.size()) {
        Group group;
        group.material = m.material;
        group.materialChange = m.material->changeCount();
        group.layer = m.layer;
        groups_.push_back(std::move(group));
        dirty_.push_back(true);
    }
    m.group = static_cast<int>(g);
    m.batched = true;
    dirty_[g] = true;
    r->batchGroup_ = m.group;
    return true;
}

void StaticBatch::Merge(size_t g) {
    std::vector<Vector3> vertices, normals;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    bool anyColors = false;
    size_t count = 0;
    // The merged mesh has colours for all vertices or for none, so one coloured mesh makes the
    // others contribute white. That must be known before the first vertex is written.
    for (const Member& m : members_) {
        if (!m.batched || m.group != static_cast<int>(g))
            continue;
        MeshPtr mesh = m.mesh.lock();
        if (mesh && !mesh->colors().empty())
            anyColors = true;
    }
    for (const Member& m : members_) {
        if (!m.batched || m.group != static_cast<int>(g))
            continue;
        MeshPtr mesh = m.mesh.lock();
        if (!mesh)
            continue;
        ++count;
        const auto& pos = mesh->vertices();
        const auto& nrm = mesh->normals();
        const auto& col = mesh->colors();
        const auto& tex = mesh->uv();
        // Indices shift by the vertices already collected: after a first mesh of 4 vertices,
        // triangle (0, 2, 1) of the second becomes (4, 6, 5).
        const int base = static_cast<int>(vertices.size());
        // The inverse transpose keeps normals perpendicular under uneven scale, where the plain
        // matrix would tilt them.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(m.relative));
        for (size_t i = 0; i < pos.size(); ++i) {
            vertices.push_back(Mat4::MultiplyPoint3x4(m.relative, pos[i]));
            // The backend's defaults for missing arrays, taken before the move.
            normals.push_back(normalMatrix * (i < nrm.size() ? nrm[i] : Vector3(0, 0, -1)));
            uv.push_back(i < tex.size() ? tex[i] : Vector2(0));
            if (anyColors)
                colors.push_back(i < col.size() ? col[i] : Color::white());
        }
        // A mirroring pose turns front faces around; the merged mesh is drawn unmirrored.
        const bool mirrored = glm::determinant(glm::mat3(m.relative)) < 0;
        const auto& tris = mesh->GetTriangles(0);
        // For a mirrored member (0, 1, 2) is written as (0, 2, 1). The bound i + 2 leaves out an
        // incomplete triple at the end.
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            triangles.push_back(base + tris[i]);
            triangles.push_back(base + (mirrored ? tris[i + 2] : tris[i + 1]));
            triangles.push_back(base + (mirrored ? tris[i + 1] : tris[i + 2]));
        }
    }
    Group& group = groups_[g];
    group.members = count;
    // The emptied group stays in the list, since removing it would shift the indices other members
    // and renderers hold.
    if (count == 0) {
        group.mesh.reset();
        return;
    }
    if (!group.mesh)
        group.mesh = Mesh::Create("Combined Mesh (" + gameObject()->name() + ")");
    // Triangles go first: they may name more vertices than the old arrays hold.
    group.mesh->SetTriangles({});
    group.mesh->SetVertices(std::move(vertices));
    group.mesh->SetNormals(std::move(normals));
    group.mesh->SetUV(std::move(uv));
    group.mesh->SetColors(std::move(colors));
    group.mesh->SetTriangles(std::move(triangles));
}

void StaticBatch::UpdateBounds() {
    const Matrix4x4 world = localToWorld();
    for (Group& g : groups_)
        if (g.mesh)
            g.worldBounds = GeometryUtility::TransformBounds(world, g.mesh->bounds());
}

void StaticBatch::Refresh() {
    bool merged = false;
    for (Member& m : members_) {
        MeshRenderer* r = m.renderer.Get();
        if (m.batched) {
            if (StillFits(m))
                continue;
            // Leaves for good: drawn on its own from now on.
            m.batched = false;
            // m.group keeps its value, and that bars the member from the Join branch below.
            dirty_[static_cast<size_t>(m.group)] = true;
            if (r && r->batch_.Get() == this)
                r->batchGroup_ = -1;
        } else if (m.group == -1 && !m.tried) {
            m.tried = true;
            Join(m);
        }
    }
    for (size_t g = 0; g < groups_.size(); ++g) {
        // Updated after all members were tested; doing it earlier would hide a change of the
        // group's material from members still to be compared.
        groups_[g].materialChange = groups_[g].material->changeCount();
        if (dirty_[g]) {
            Merge(g);
            dirty_[g] = false;
            merged = true;
        }
    }
    // Bounds depend on the merged meshes and on this object's pose, so a moved root costs new
    // bounds but no merge.
    const uint64_t version = transform()->worldVersion();
    if (merged || version != rootVersion_) {
        UpdateBounds();
        rootVersion_ = version;
    }
}

}  // namespace engine
