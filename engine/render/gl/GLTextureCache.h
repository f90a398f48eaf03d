#pragma once
// GPU copies of textures, kept on the texture (Texture2D::backendData) and uploaded
// again after every Apply / LoadImage (uploadCount) or in a new GL context.
#include <epoxy/gl.h>

#include "engine/render/Texture2D.h"

namespace engine {

class GLTextureCache {
public:
    // Binds the texture to the active unit; a null or empty texture binds 1x1 white.
    static void Bind(Texture2D* texture);
    // The white texture of the current context (released with ReleaseDefaults).
    static GLuint White();
    static void ReleaseDefaults();
};

}  // namespace engine
