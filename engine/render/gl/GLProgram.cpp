/*
 * Compiles a vertex and a fragment shader, links them into one program and caches its uniform
 * locations. Build is the way in: it stops at the first stage that fails, passes that stage's log
 * back with a prefix, and frees what it had created so far. Attribute slots are fixed before
 * linking, which lets the vertex layout code set up buffers without asking a program.
 */
#include "engine/render/gl/GLProgram.h"

#include <vector>

namespace engine {
namespace {

// Returns 0 on failure, after deleting the shader object, so the caller has nothing to free for
// that stage.
GLuint Compile(GLenum type, const char* source, std::string* error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so that an empty log still reads as a terminated string.
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        if (error)
            *error = std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

std::unique_ptr<GLProgram> GLProgram::Build(const char* vertexSource, const char* fragmentSource,
                                            std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs)
        return nullptr;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return nullptr;
    }
    std::unique_ptr<GLProgram> p(new GLProgram());
    p->id_ = glCreateProgram();
    glAttachShader(p->id_, vs);
    glAttachShader(p->id_, fs);
    // Attribute bindings take effect at link time, so they must come before glLinkProgram.
    glBindAttribLocation(p->id_, kPosition, "aPosition");
    glBindAttribLocation(p->id_, kColor, "aColor");
    glBindAttribLocation(p->id_, kUV, "aUV");
    glBindAttribLocation(p->id_, kNormal, "aNormal");
    glLinkProgram(p->id_);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p->id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p->id_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
        glGetProgramInfoLog(p->id_, static_cast<GLsizei>(log.size()), nullptr, log.data());
        if (error)
            *error = std::string("link: ") + log.data();
        // Leaving here destroys p, whose destructor deletes the program that did not link.
        return nullptr;
    }
    return p;
}

GLProgram::~GLProgram() {
    if (id_)
        glDeleteProgram(id_);
}

GLint GLProgram::Uniform(const std::string& name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end())
        return it->second;
    GLint loc = glGetUniformLocation(id_, name.c_str());
    // A missing uniform's -1 is cached too, so asking again costs no GL call.
    uniforms_[name] = loc;
    return loc;
}

}  // namespace engine
