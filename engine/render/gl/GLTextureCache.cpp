/*
 * Keeps a GL texture object in step with a texture's pixels and sampling settings, and binds white
 * where the pixels are absent or too few. Bind compares the context generation, then the upload
 * count, then the filter and wrap, and redoes just the step that differs, so an unchanged texture
 * costs a single bind call. GL names belong to the context that made them, so the per-texture
 * record and the shared white texture both remember their generation.
 */
#include "engine/render/gl/GLTextureCache.h"

#include <memory>

#include "engine/render/gl/GLWindow.h"

namespace engine {
namespace {

struct GLTextureData {
    uint64_t generation = 0;
    // All ones, so the first Bind finds a different count and uploads.
    uint64_t uploadCount = ~uint64_t(0);
    GLuint name = 0;
    int filter = -1, wrap = -1;
    bool hasMips = false;
    // A later context may hand out the same number for another texture, so the name is deleted
    // just while its own context lives.
    ~GLTextureData() {
        if (generation != 0 && generation == GLWindow::contextGeneration())
            glDeleteTextures(1, &name);
    }
};

GLuint gWhite = 0;
uint64_t gWhiteGeneration = 0;

// Works on the bound texture, so d.name must be bound first. GL stores these parameters in the
// texture object, which is why unchanged values can return early.
void ApplySampling(const Texture2D& t, GLTextureData& d) {
    int filter = static_cast<int>(t.filterMode);
    int wrap = static_cast<int>(t.wrapMode);
    if (filter == d.filter && wrap == d.wrap)
        return;
    GLint mag = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    if (d.hasMips) {
        min = t.filterMode == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
              : t.filterMode == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                     : GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    GLint w = t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    d.filter = filter;
    d.wrap = wrap;
}

}  // namespace

GLuint GLTextureCache::White() {
    const uint64_t gen = GLWindow::contextGeneration();
    if (gWhite == 0 || gWhiteGeneration != gen) {
        const unsigned char px[4] = {255, 255, 255, 255};
        glGenTextures(1, &gWhite);
        glBindTexture(GL_TEXTURE_2D, gWhite);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gWhiteGeneration = gen;
    }
    return gWhite;
}

void GLTextureCache::ReleaseDefaults() {
    if (gWhite != 0 && gWhiteGeneration == GLWindow::contextGeneration())
        glDeleteTextures(1, &gWhite);
    gWhite = 0;
    gWhiteGeneration = 0;
}

void GLTextureCache::Bind(Texture2D* texture) {
    // GL reads width * height * 4 bytes from the vector: a 2x2 texture holding fewer than 16 gets
    // white instead of a read past the end.
    if (!texture || texture->width() == 0 || texture->height() == 0 ||
        texture->pixelData().size() < static_cast<size_t>(texture->width()) * texture->height() * 4) {
        glBindTexture(GL_TEXTURE_2D, White());
        return;
    }
    auto d = std::static_pointer_cast<GLTextureData>(texture->backendData);
    const uint64_t gen = GLWindow::contextGeneration();
    if (!d || d->generation != gen) {
        d = std::make_shared<GLTextureData>();
        d->generation = gen;
        glGenTextures(1, &d->name);
        texture->backendData = d;
    }
    glBindTexture(GL_TEXTURE_2D, d->name);
    if (d->uploadCount != texture->uploadCount()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Row 0 is the bottom row, which is where GL puts t = 0: no flip needed.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->pixelData().data());
        bool mips = texture->mipmap();
        if (mips)
            glGenerateMipmap(GL_TEXTURE_2D);
        // Without mipmaps level 0 is the whole chain; with them, 1000 (GL's default) lifts a limit
        // left by an earlier upload.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mips ? 1000 : 0);
        // The minifying filter depends on hasMips, so forgetting the cached filter makes
        // ApplySampling choose it again.
        if (mips != d->hasMips)
            d->filter = -1;
        d->hasMips = mips;
        d->uploadCount = texture->uploadCount();
        texture->nativeTextureId = d->name;
    }
    ApplySampling(*texture, *d);
}

}  // namespace engine
