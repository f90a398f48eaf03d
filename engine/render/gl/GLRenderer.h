#pragma once
// Draws the render model with OpenGL 3.3: each camera the render system hands to the
// draw hook (clear, viewport, culling mask, projection), opaque renderers first, then
// transparent ones back to front; lines as camera-facing strips, particles as
// camera-facing quads. The frame goes into an off-screen target that the window shows
// and that screenshots read back.
//
// Needs the GL context current for its whole life.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/gl/GLMeshCache.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/render/gl/GLRenderTarget.h"

namespace engine {

class Camera;
class Renderer;
class MeshRenderer;
class LineRenderer;
class ParticleSystemRenderer;
class Material;
struct UICanvasDrawList;

class GLRenderer {
public:
    static std::unique_ptr<GLRenderer> Create(std::string* error);
    ~GLRenderer();

    // Sizes the target to the screen and clears it to black (what shows where no camera draws).
    void BeginFrame(int width, int height);
    // The render system's draw hook.
    void DrawCamera(Camera& camera);
    // Draws the user interface overlays (canvases without a camera) over the frame.
    void EndFrame();
    // The source of the UI draw lists (the UI module's UISystem::BuildDrawLists): asked
    // once per frame when the first camera draws. Lists that name a camera go over that
    // camera's picture, clipped to its rect; the others over everything at EndFrame.
    void SetUIDrawLists(std::function<std::vector<UICanvasDrawList>()> provider);
    // Shows the frame in the window's default framebuffer. Once a frame has been shown,
    // the next ones of the window's size are drawn into it directly.
    void Present(int windowWidth, int windowHeight);

    // The last frame, RGBA with row 0 at the bottom, alpha forced opaque.
    std::vector<uint8_t> ReadPixels() const;
    int width() const { return target_.width(); }
    int height() const { return target_.height(); }
    bool SaveScreenshot(const std::string& path, std::string* error) const;

    // The scene light: a direction (where the light travels, world space), its colour
    // and the ambient term added to every lit surface.
    struct Light {
        Vector3 direction{0};
        Color color{1, 1, 1, 1};
        Color ambient{0.2f, 0.2f, 0.2f, 1};
    };
    Light light;

    // What the last finished frame sent to GL (counted from BeginFrame to EndFrame).
    struct FrameStats {
        int cameras = 0;
        int drawCalls = 0;
        int64_t triangles = 0;
    };
    const FrameStats& lastFrameStats() const { return lastStats_; }

private:
    GLRenderer() = default;
    struct DrawItem;
    void Collect(Camera& camera, std::vector<DrawItem>& items);
    void Draw(const DrawItem& item, const Matrix4x4& viewProjection, Camera& camera);
    // A program per feature set (texture, vertex colour, light, cut-out), current while drawn.
    struct Variant {
        std::unique_ptr<GLProgram> program;
        bool failed = false;
        GLint mvp = -1, normalMatrix = -1, mainST = -1, color = -1, cutoff = -1, mainTex = -1;
        GLint lightDir = -1, lightColor = -1, ambient = -1;
        uint64_t lightEpoch = 0;  // the camera pass whose light it was given
        uint64_t materialId = 0, materialChange = 0;  // whose uniforms it holds
    };
    Variant* BuildVariant(unsigned bits, std::string* error);
    Variant* UseVariant(unsigned bits);  // null if it does not build (logged)
    Variant* SetMaterialState(const Material* material, bool forceVertexColor, bool twoSided, bool mirrored);
    void DrawLine(LineRenderer& line, Camera& camera, const Material* material);
    void DrawParticles(ParticleSystemRenderer& renderer, Camera& camera, const Material* material);
    void FetchUI();
    void DrawDynamic();  // scratch_ as triangles, counted
    void PrintStats();
    void DrawUI(const UICanvasDrawList& list, const Rect* clip);

    std::array<Variant, 16> variants_;
    Variant* current_ = nullptr;
    uint64_t lightEpoch_ = 1;
    uint64_t passStamp_ = 0;
    // Blend, depth write and culling as last set (-1: unknown), so that runs of the same
    // state cost no GL calls.
    int blendState_ = -1, depthMaskState_ = -1, cullState_ = -1;
    void ForgetState();
    // The window's size at the last Present, and whether frames may go straight into it.
    int presentWidth_ = -1, presentHeight_ = -1;
    bool windowChecked_ = false, windowCanTakeFrame_ = false;  // one per camera pass, for static batch groups
    GLRenderTarget target_;
    GLDynamicMesh dynamic_;
    std::vector<DrawItem> items_;
    std::vector<GLVertex> scratch_;
    std::function<std::vector<UICanvasDrawList>()> uiProvider_;
    std::vector<UICanvasDrawList> uiLists_;
    bool uiFetched_ = false;
    FrameStats stats_, lastStats_;
    // BUSGAME_GL_STATS set: every 120 frames, their rate and average counts go to stderr.
    bool printStats_ = false;
    FrameStats statsSum_;
    int statsFrames_ = 0;
    std::chrono::steady_clock::time_point statsStart_;
};

}  // namespace engine
