/*
 * Stores vertices, optional per-vertex arrays and index lists, and refuses edits that would put
 * them out of step: an attribute is empty or matches the vertex count, and indices stay below it.
 * The array setters check first, then store, then call Changed(). As the checks use the current
 * vertices, a mesh is filled vertices first, then attributes and triangles in either order.
 * Setting triangles refreshes the bounds unless told not to; SetVertices leaves them as they were.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace engine {

uint64_t Mesh::NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// id_, both change counts and backendData are not in the list, so they take their in-class
// defaults: a new id, counts of 1 and no backend data.
Mesh::Mesh(const Mesh& other)
    : name_(other.name_),
      vertices_(other.vertices_),
      normals_(other.normals_),
      tangents_(other.tangents_),
      colors_(other.colors_),
      uv_(other.uv_),
      uv2_(other.uv2_),
      subMeshes_(other.subMeshes_),
      bounds_(other.bounds_) {}

std::shared_ptr<Mesh> Mesh::Create(const std::string& name) {
    auto m = std::make_shared<Mesh>();
    m->name_ = name;
    return m;
}

// An empty array passes, which is how a caller removes an attribute.
bool Mesh::CheckAttribute(size_t size, const char* what) const {
    if (size == 0 || size == vertices_.size())
        return true;
    Debug::LogError(std::string("Mesh.") + what + " of '" + name_ + "': " + std::to_string(size) +
                    " entries for " + std::to_string(vertices_.size()) + " vertices");
    return false;
}

// Runs before anything is stored, so a bad list leaves the old one intact. With 4 vertices,
// indices 0 to 3 pass, while -1 or 4 fails.
bool Mesh::CheckIndices(const std::vector<int>& indices, const char* what) const {
    if (indices.size() % 3 != 0) {
        Debug::LogError(std::string("Mesh.") + what + " of '" + name_ +
                        "': " + std::to_string(indices.size()) + " indices is not a multiple of 3");
        return false;
    }
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices_.size()) {
            Debug::LogError(std::string("Mesh.") + what + " of '" + name_ + "': index " + std::to_string(i) +
                            " outside " + std::to_string(vertices_.size()) + " vertices");
            return false;
        }
    return true;
}

int Mesh::MaxIndex() const {
    int m = -1;
    for (auto& sub : subMeshes_)
        for (int i : sub) m = std::max(m, i);
    return m;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    // With a highest index of 3, four vertices pass and three are refused. Without indices
    // MaxIndex() is -1, so even an empty array is accepted.
    if (static_cast<int>(vertices.size()) <= MaxIndex()) {
        Debug::LogError("Mesh.vertices of '" + name_ + "': " + std::to_string(vertices.size()) +
                        " vertices but the triangles reference index " + std::to_string(MaxIndex()));
        return;
    }
    vertices_ = std::move(vertices);
    // Attributes sized for the old vertex count would be out of step; drop them, as
    // the vertex count decides what a backend can read.
    auto fit = [this](auto& v) {
        if (!v.empty() && v.size() != vertices_.size())
            v.clear();
    };
    fit(normals_);
    fit(tangents_);
    fit(colors_);
    fit(uv_);
    fit(uv2_);
    Changed();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    if (!CheckAttribute(normals.size(), "normals"))
        return;
    normals_ = std::move(normals);
    Changed();
}

void Mesh::SetTangents(std::vector<Vector4> tangents) {
    if (!CheckAttribute(tangents.size(), "tangents"))
        return;
    tangents_ = std::move(tangents);
    Changed();
}

void Mesh::SetColors(std::vector<Color> colors) {
    if (!CheckAttribute(colors.size(), "colors"))
        return;
    colors_ = std::move(colors);
    Changed();
}

void Mesh::FillColors(const Color& color, size_t count) {
    if (!CheckAttribute(count, "colors"))
        return;
    colors_.assign(count, color);
    Changed();
}

std::vector<Color32> Mesh::colors32() const {
    std::vector<Color32> out;
    out.reserve(colors_.size());
    for (auto& c : colors_) out.push_back(Color32::FromColor(c));
    return out;
}

void Mesh::SetColors32(const std::vector<Color32>& colors) {
    if (!CheckAttribute(colors.size(), "colors32"))
        return;
    colors_.clear();
    colors_.reserve(colors.size());
    for (auto& c : colors) colors_.push_back(c.ToColor());
    Changed();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    if (!CheckAttribute(uv.size(), "uv"))
        return;
    uv_ = std::move(uv);
    Changed();
}

void Mesh::SetUV2(std::vector<Vector2> uv2) {
    if (!CheckAttribute(uv2.size(), "uv2"))
        return;
    uv2_ = std::move(uv2);
    Changed();
}

// Shrinking drops the last lists and growing adds empty ones. The bounds stay, as they depend on
// the vertices alone.
void Mesh::SetSubMeshCount(int count) {
    if (count < 0) {
        Debug::LogError("Mesh.subMeshCount of '" + name_ + "': negative count");
        return;
    }
    subMeshes_.resize(static_cast<size_t>(count));
    Changed();
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (auto& sub : subMeshes_) all.insert(all.end(), sub.begin(), sub.end());
    return all;
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    if (!CheckIndices(triangles, "triangles"))
        return;
    subMeshes_.assign(1, std::move(triangles));
    RecalculateBounds();
    Changed();
}

// The static empty list gives out-of-range calls a reference that stays valid. A reference to a
// real list holds only until the sub-meshes are resized or replaced.
const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    static const std::vector<int> empty;
    if (subMesh < 0 || subMesh >= subMeshCount())
        return empty;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

// Sub-mesh 0 is accepted even when there are none yet, and is then created; a higher one needs
// SetSubMeshCount first.
void Mesh::SetTriangles(std::vector<int> triangles, int subMesh, bool calculateBounds) {
    if (subMesh < 0 || subMesh >= std::max(1, subMeshCount())) {
        Debug::LogError("Mesh.SetTriangles of '" + name_ + "': sub-mesh " + std::to_string(subMesh) +
                        " out of range (" + std::to_string(subMeshCount()) + ")");
        return;
    }
    if (!CheckIndices(triangles, "SetTriangles"))
        return;
    if (subMeshes_.empty())
        subMeshes_.resize(1);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(triangles);
    // Passing false keeps the current bounds, such as ones given through SetBounds.
    if (calculateBounds)
        RecalculateBounds();
    // RecalculateBounds bumps the count as well, so one call can move it by two; compare it for a
    // difference, not for a step of one.
    Changed();
}

void Mesh::SetBounds(const Bounds& bounds) {
    bounds_ = bounds;
    BoundsChanged();
    Changed();
}

// Covers every vertex, referenced by a triangle or not. Extents are half sizes: (0, 0, 0) and (2,
// 4, 0) give center (1, 2, 0) and extents (1, 2, 0).
void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
    } else {
        // Starting from a vertex rather than zero keeps the origin out of the box unless the
        // vertices reach it.
        Vector3 mn = vertices_[0], mx = vertices_[0];
        for (auto& v : vertices_) {
            mn = glm::min(mn, v);
            mx = glm::max(mx, v);
        }
        bounds_.center = (mn + mx) * 0.5f;
        bounds_.extents = (mx - mn) * 0.5f;
    }
    BoundsChanged();
    Changed();
}

// Sums each triangle's face normal into its three corners, then normalises the sums. The
// subscripts go unchecked because the setters keep every index below the vertex count.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3(0));
    for (auto& sub : subMeshes_)
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            const Vector3& a = vertices_[static_cast<size_t>(sub[t])];
            const Vector3& b = vertices_[static_cast<size_t>(sub[t + 1])];
            const Vector3& c = vertices_[static_cast<size_t>(sub[t + 2])];
            // Unnormalised cross product: its length weights the face by its area.
            // Clockwise seen from the front in a left-handed frame gives the front normal.
            Vector3 face = glm::cross(b - a, c - a);
            n[static_cast<size_t>(sub[t])] += face;
            n[static_cast<size_t>(sub[t + 1])] += face;
            n[static_cast<size_t>(sub[t + 2])] += face;
        }
    for (auto& v : n) v = Vec3::Normalized(v);
    normals_ = std::move(n);
    Changed();
}

void Mesh::Clear(bool /*keepVertexLayout*/) {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uv_.clear();
    uv2_.clear();
    // The lists are emptied but not removed, so subMeshCount() holds and each sub-mesh can be
    // refilled by index. No index may outlive the vertices it refers to.
    for (auto& sub : subMeshes_) sub.clear();
    bounds_ = Bounds();
    BoundsChanged();
    Changed();
}

}  // namespace engine
