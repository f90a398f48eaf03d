#pragma once
// The frame is drawn into this off-screen colour + depth target, then copied to the
// window. Screenshots read it back, whatever the window system does with hidden windows.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GLRenderTarget {
public:
    GLRenderTarget() = default;
    ~GLRenderTarget();
    GLRenderTarget(const GLRenderTarget&) = delete;
    GLRenderTarget& operator=(const GLRenderTarget&) = delete;

    // (Re)creates the attachments when the size changes. False if the FBO is incomplete.
    bool Resize(int width, int height);
    void Bind() const;
    // Copies the colour to the default framebuffer, scaled to its size.
    void BlitToWindow(int windowWidth, int windowHeight) const;
    int width() const { return width_; }
    int height() const { return height_; }

    // RGBA bytes, row 0 at the bottom (GL's order).
    std::vector<uint8_t> ReadPixels() const;

    // Writes RGBA bytes (row 0 at the bottom) as a PNG, top row first as PNG wants.
    static bool WritePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                         std::string* error);

private:
    void Release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
