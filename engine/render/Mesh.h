#pragma once
// Triangle meshes. Like textures, meshes are assets owned through std::shared_ptr.
//
// Front faces are clockwise when seen from the side their normal points to (the
// engine's left-handed convention); RecalculateNormals follows it. Every change bumps
// changeCount() so that a backend knows to upload the mesh again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Mesh {
public:
    Mesh() = default;
    // Copies every array; the copy counts its own changes.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    static std::shared_ptr<Mesh> Create(const std::string& name = {});

    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    uint64_t id() const { return id_; }

    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Setting fewer vertices than the triangles reference logs an error and changes nothing.
    const std::vector<Vector3>& vertices() const { return vertices_; }
    void SetVertices(std::vector<Vector3> vertices);

    // Per-vertex arrays must be empty or hold one entry per vertex (else an error, no change).
    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector4>& tangents() const { return tangents_; }
    void SetTangents(std::vector<Vector4> tangents);
    // One colour array, read and written as floats or as bytes.
    const std::vector<Color>& colors() const { return colors_; }
    void SetColors(std::vector<Color> colors);
    // `count` entries of one colour, written in place (no new array when the size holds).
    void FillColors(const Color& color, size_t count);
    std::vector<Color32> colors32() const;
    void SetColors32(const std::vector<Color32>& colors);
    const std::vector<Vector2>& uv() const { return uv_; }
    void SetUV(std::vector<Vector2> uv);
    const std::vector<Vector2>& uv2() const { return uv2_; }
    void SetUV2(std::vector<Vector2> uv2);

    // Sub-meshes: each its own index list, drawn with the renderer's material of the
    // same index. Index lists must be a multiple of 3 and reference existing vertices
    // (else an error and no change). Setting triangles recalculates the bounds.
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    // All sub-meshes' triangles, concatenated.
    std::vector<int> triangles() const;
    // Replaces everything by one sub-mesh.
    void SetTriangles(std::vector<int> triangles);
    const std::vector<int>& GetTriangles(int subMesh) const;  // empty list when out of range
    void SetTriangles(std::vector<int> triangles, int subMesh, bool calculateBounds = true);

    // Local-space bounds of the vertices; settable (e.g. never-culled quads).
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& bounds);
    void RecalculateBounds();
    // Area-weighted face normals averaged per vertex (vertices are not merged by position).
    void RecalculateNormals();
    // Removes vertices, attributes and triangles. keepVertexLayout is accepted for
    // compatibility; there is no layout to keep.
    void Clear(bool keepVertexLayout = true);

    // --- For render backends ---
    uint64_t changeCount() const { return changeCount_; }
    // Bumped only when bounds() may have changed (colours and normals leave it alone).
    uint64_t boundsChangeCount() const { return boundsChangeCount_; }
    // Bumped by every bounds change of any mesh and by every filter that changes its
    // mesh: caches over many renderers compare it before looking at each one.
    static uint64_t boundsEpoch() { return boundsEpoch_; }
    static void BumpBoundsEpoch() { ++boundsEpoch_; }
    std::shared_ptr<void> backendData;

private:
    bool CheckAttribute(size_t size, const char* what) const;
    bool CheckIndices(const std::vector<int>& indices, const char* what) const;
    int MaxIndex() const;
    void Changed() { ++changeCount_; }
    void BoundsChanged() {
        ++boundsChangeCount_;
        ++boundsEpoch_;
    }

    uint64_t id_ = NextId();
    static uint64_t NextId();
    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<Vector2> uv2_;
    std::vector<std::vector<int>> subMeshes_;
    Bounds bounds_;
    uint64_t changeCount_ = 1;
    uint64_t boundsChangeCount_ = 1;
    static inline uint64_t boundsEpoch_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
