#pragma once
// GPU copies of meshes, kept on the mesh itself (Mesh::backendData) and uploaded
// again when its change count moves or the GL context is a new one.
#include <epoxy/gl.h>

#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

struct GLDrawRange {
    GLsizei count = 0;
    size_t byteOffset = 0;
};

class GLMeshCache {
public:
    // Binds the mesh's vertex array; returns its sub-mesh ranges (empty if nothing to draw).
    static const std::vector<GLDrawRange>& Bind(Mesh& mesh);
};

// A growable vertex buffer for geometry made every frame (particles, lines, UI).
// Vertices are interleaved as the mesh cache lays them out.
struct GLVertex {
    float position[3];
    float color[4];
    float uv[2];
    float normal[3];
};

class GLDynamicMesh {
public:
    GLDynamicMesh() = default;
    ~GLDynamicMesh();
    GLDynamicMesh(const GLDynamicMesh&) = delete;
    GLDynamicMesh& operator=(const GLDynamicMesh&) = delete;
    // Uploads and draws triangles (three vertices each, no indices).
    void Draw(const std::vector<GLVertex>& vertices);

private:
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
};

void GLSetupVertexLayout();

}  // namespace engine
