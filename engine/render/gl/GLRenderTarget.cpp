/*
 * Owns the framebuffer a frame is drawn into, or stands in for the window's back buffer when
 * direct mode is on. Resize comes first, since it creates the attachments or, in direct mode, just
 * records the size; Bind, BlitToWindow and ReadPixels then pick their framebuffer by the same
 * flag. WritePNG is independent of any target and works on plain bytes in the row order ReadPixels
 * gives.
 */
#include "engine/render/gl/GLRenderTarget.h"

#include <png.h>

#include <cstdio>

namespace engine {

GLRenderTarget::~GLRenderTarget() {
    Release();
}

// Zeroing the names and the size makes a repeated call harmless and forces the next off-screen
// Resize to create everything again.
void GLRenderTarget::Release() {
    if (fbo_)
        glDeleteFramebuffers(1, &fbo_);
    if (color_)
        glDeleteRenderbuffers(1, &color_);
    if (depth_)
        glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

// Sizes below 1 become 1, so a window of 0 by 0 still gets a valid target. Creating new
// attachments leaves the framebuffer bound, while the two early returns leave the binding alone.
bool GLRenderTarget::Resize(int width, int height) {
    if (width < 1)
        width = 1;
    if (height < 1)
        height = 1;
    // Off-screen attachments are kept while direct, so switching back at their old size creates
    // nothing.
    if (direct_) {
        directWidth_ = width;
        directHeight_ = height;
        return true;
    }
    if (fbo_ && width == width_ && height == height_)
        return true;
    Release();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth and stencil share one renderbuffer, which is why it goes on the combined attachment
    // point below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    width_ = width;
    height_ = height;
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GLRenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, direct_ ? 0 : fbo_);
}

void GLRenderTarget::BlitToWindow(int windowWidth, int windowHeight) const {
    if (direct_)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Binding GL_FRAMEBUFFER sets both the read and the draw target again, so later drawing does
    // not land in the window.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

std::vector<uint8_t> GLRenderTarget::ReadPixels() const {
    const int w = width(), h = height();
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, direct_ ? 0 : fbo_);
    if (direct_)
        glReadBuffer(GL_BACK);
    // Rows are packed without padding, matching the w * h * 4 bytes allocated above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

bool GLRenderTarget::WritePNG(const std::string& path, int width, int height,
                              const std::vector<uint8_t>& rgba, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (width < 1 || height < 1 || rgba.size() < static_cast<size_t>(width) * height * 4)
        return fail("no pixels to write");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return fail("cannot open " + path + " for writing");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return fail("libpng could not start");
    }
    // Row pointers run backwards to flip the picture: with height 3, PNG row 0 points at source
    // row 2. The vector is built before setjmp, so an error jump does not skip its construction or
    // its destructor.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(rgba.data() + static_cast<size_t>(height - 1 - y) * width * 4);
    // A libpng error in the calls below jumps back here with a non-zero value, and this branch
    // then frees the structs and the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return fail("libpng failed writing " + path);
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a full disk may show up only here.
    bool ok = std::fclose(f) == 0;
    return ok ? true : fail("could not finish " + path);
}

}  // namespace engine
