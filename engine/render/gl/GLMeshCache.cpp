/*
 * Turns mesh arrays into interleaved GL buffers that the renderer can draw from. A cached mesh
 * goes through Bind, which creates or refreshes its GL objects by way of Upload and leaves the
 * vertex array bound for an indexed draw. GLDynamicMesh instead keeps one growing buffer for
 * vertices that change from call to call, and draws them itself. Both paths share
 * GLSetupVertexLayout, so the same shader attributes fit either, and both need a current GL
 * context.
 */
#include "engine/render/gl/GLMeshCache.h"

#include <cstddef>
#include <memory>

#include "engine/render/gl/GLProgram.h"
#include "engine/render/gl/GLWindow.h"

namespace engine {
namespace {

// A generation of 0 means no GL names were created, so the destructor has nothing to delete.
struct GLMeshData {
    uint64_t generation = 0;
    uint64_t changeCount = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<GLDrawRange> ranges;
    ~GLMeshData() {
        // Names of a context that is gone are gone with it.
        if (generation != 0 && generation == GLWindow::contextGeneration()) {
            glDeleteBuffers(1, &vbo);
            glDeleteBuffers(1, &ibo);
            glDeleteVertexArrays(1, &vao);
        }
    }
};

// Rebuilds the whole vertex and index data on each call. The positions set the vertex count; where
// colours, UVs or normals run short, white, zero and (0, 0, -1) fill in.
void Upload(Mesh& mesh, GLMeshData& d) {
    const auto& pos = mesh.vertices();
    const auto& col = mesh.colors();
    const auto& uv = mesh.uv();
    const auto& nrm = mesh.normals();
    std::vector<GLVertex> verts(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        GLVertex& v = verts[i];
        v.position[0] = pos[i].x;
        v.position[1] = pos[i].y;
        v.position[2] = pos[i].z;
        Color c = i < col.size() ? col[i] : Color::white();
        v.color[0] = c.r;
        v.color[1] = c.g;
        v.color[2] = c.b;
        v.color[3] = c.a;
        Vector2 t = i < uv.size() ? uv[i] : Vector2(0);
        v.uv[0] = t.x;
        v.uv[1] = t.y;
        Vector3 n = i < nrm.size() ? nrm[i] : Vector3(0, 0, -1);
        v.normal[0] = n.x;
        v.normal[1] = n.y;
        v.normal[2] = n.z;
    }
    std::vector<GLuint> indices;
    d.ranges.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        GLDrawRange r;
        // Sub-meshes share one index buffer: if the first keeps 6 four-byte indices, the second
        // starts at byte 24.
        r.byteOffset = indices.size() * sizeof(GLuint);
        for (int idx : tris) {
            // The mesh checks indices on write; keep the GPU safe from any that slip through.
            if (idx >= 0 && static_cast<size_t>(idx) < pos.size())
                indices.push_back(static_cast<GLuint>(idx));
        }
        r.count = static_cast<GLsizei>(indices.size() - r.byteOffset / sizeof(GLuint));
        // Only whole triangles are drawn: 7 kept indices give a count of 6. The spare index stays
        // in the buffer, so the next offset still comes from indices.size().
        r.count -= r.count % 3;
        d.ranges.push_back(r);
    }
    // The index buffer binding is stored in the bound vertex array, so this must come before the
    // GL_ELEMENT_ARRAY_BUFFER bind.
    glBindVertexArray(d.vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GLVertex)), verts.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    GLSetupVertexLayout();
    d.changeCount = mesh.changeCount();
}

}  // namespace

// Each attribute pointer captures the buffer bound to GL_ARRAY_BUFFER at the time of the call, so
// the caller binds its vertex array and vertex buffer first.
void GLSetupVertexLayout() {
    auto attrib = [](GLuint loc, GLint n, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(GLVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attrib(GLProgram::kPosition, 3, offsetof(GLVertex, position));
    attrib(GLProgram::kColor, 4, offsetof(GLVertex, color));
    attrib(GLProgram::kUV, 2, offsetof(GLVertex, uv));
    attrib(GLProgram::kNormal, 3, offsetof(GLVertex, normal));
}

// The returned reference points into the mesh's backend data; a later Bind of the same mesh may
// refill or replace it.
const std::vector<GLDrawRange>& GLMeshCache::Bind(Mesh& mesh) {
    auto d = std::static_pointer_cast<GLMeshData>(mesh.backendData);
    const uint64_t gen = GLWindow::contextGeneration();
    if (!d || d->generation != gen) {
        d = std::make_shared<GLMeshData>();
        d->generation = gen;
        glGenVertexArrays(1, &d->vao);
        glGenBuffers(1, &d->vbo);
        glGenBuffers(1, &d->ibo);
        mesh.backendData = d;
        Upload(mesh, *d);
    } else if (d->changeCount != mesh.changeCount()) {
        Upload(mesh, *d);
    }
    glBindVertexArray(d->vao);
    return d->ranges;
}

GLDynamicMesh::~GLDynamicMesh() {
    if (vbo_)
        glDeleteBuffers(1, &vbo_);
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
}

void GLDynamicMesh::Draw(const std::vector<GLVertex>& vertices) {
    if (vertices.empty())
        return;
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        GLSetupVertexLayout();
    }
    glBindVertexArray(vao_);
    // This binding is not part of the vertex array, so the upload below needs it set on every
    // call.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = vertices.size() * sizeof(GLVertex);
    // Doubling spares a reallocation when the count creeps up: a vertex is 48 bytes, so 100
    // vertices need 4800 and reserve 9600.
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

}  // namespace engine
