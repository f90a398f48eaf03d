#pragma once
// A linked GLSL program with its uniform locations looked up once.
#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>

namespace engine {

class GLProgram {
public:
    // Attribute locations every program of the backend binds.
    enum Attribute : GLuint { kPosition = 0, kColor = 1, kUV = 2, kNormal = 3 };

    // Null and *error (the compiler's log) on failure.
    static std::unique_ptr<GLProgram> Build(const char* vertexSource, const char* fragmentSource,
                                            std::string* error);
    ~GLProgram();
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;

    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    // -1 for a uniform the program does not have (GL ignores writes to -1).
    GLint Uniform(const std::string& name);

private:
    GLProgram() = default;
    GLuint id_ = 0;
    std::map<std::string, GLint> uniforms_;
};

}  // namespace engine
