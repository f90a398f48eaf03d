#pragma once
// The frame is drawn into this off-screen colour + depth target, then copied to the
// window. Screenshots read it back, whatever the window system does with hidden windows.
// A shown window of the frame's size is drawn into directly instead (its back buffer,
// read back before the swap): the copy is a full-screen pass a software renderer pays for.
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
    // Draws into the window's back buffer (of the size last given to Resize) instead.
    void SetDirect(bool direct) { direct_ = direct; }
    bool direct() const { return direct_; }
    // Copies the colour to the default framebuffer, scaled to its size (nothing when direct).
    void BlitToWindow(int windowWidth, int windowHeight) const;
    int width() const { return direct_ ? directWidth_ : width_; }
    int height() const { return direct_ ? directHeight_ : height_; }

    // RGBA bytes, row 0 at the bottom (GL's order).
    std::vector<uint8_t> ReadPixels() const;

    // Writes RGBA bytes (row 0 at the bottom) as a PNG, top row first as PNG wants.
    static bool WritePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                         std::string* error);

private:
    void Release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool direct_ = false;
    int directWidth_ = 0, directHeight_ = 0;
};

}  // namespace engine
