/*
 * Draws cameras, their renderers and UI canvases with GL. A frame runs from BeginFrame through a
 * DrawCamera for each camera to EndFrame, and Present then copies it to the window if it was drawn
 * off-screen. Within a camera, Collect culls and sorts renderers into draw items, and Draw picks a
 * shader variant and GL state for each before issuing the geometry. Programs, uniforms, blend,
 * depth and cull state are cached to skip repeated GL calls, so code that changes GL state
 * directly must drop the matching cache.
 */
#include "engine/render/gl/GLRenderer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/gl/GLTextureCache.h"
#include "engine/ui/UIDrawList.h"

namespace engine {
namespace {

// One source, compiled per feature set: a software rasteriser runs both sides of a
// branch on a uniform, so features a material does not use are left out of its program.
const char* kVertexShader = R"(
in vec3 aPosition;
in vec4 aColor;
in vec2 aUV;
in vec3 aNormal;
uniform mat4 uMVP;
#ifdef USE_TEXTURE
uniform vec4 uMainST;
out vec2 vUV;
#endif
#ifdef USE_VERTEX_COLOR
out vec4 vColor;
#endif
#ifdef LIT
uniform mat3 uNormalMatrix;
out vec3 vNormal;
#endif
void main() {
    gl_Position = uMVP * vec4(aPosition, 1.0);
#ifdef USE_VERTEX_COLOR
    vColor = aColor;
#endif
#ifdef USE_TEXTURE
    vUV = aUV * uMainST.xy + uMainST.zw;
#endif
#ifdef LIT
    vNormal = uNormalMatrix * aNormal;
#endif
}
)";

// Cutout tests alpha before lighting, and lighting scales the colour but leaves alpha alone. A
// normal of near-zero length counts as fully lit, which avoids dividing by zero. uLightDir is the
// way the light travels, hence the minus sign.
const char* kFragmentShader = R"(
uniform vec4 uColor;
#ifdef USE_TEXTURE
in vec2 vUV;
uniform sampler2D uMainTex;
#endif
#ifdef USE_VERTEX_COLOR
in vec4 vColor;
#endif
#ifdef CUTOUT
uniform float uCutoff;
#endif
#ifdef LIT
in vec3 vNormal;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
out vec4 fragColor;
void main() {
    vec4 c = uColor;
#ifdef USE_TEXTURE
    c *= texture(uMainTex, vUV);
#endif
#ifdef USE_VERTEX_COLOR
    c *= vColor;
#endif
#ifdef CUTOUT
    if (c.a < uCutoff) discard;
#endif
#ifdef LIT
    float len = length(vNormal);
    float d = len > 1e-6 ? max(dot(vNormal / len, -uLightDir), 0.0) : 1.0;
    c.rgb *= clamp(uAmbient + uLightColor * d, 0.0, 1.0);
#endif
    fragColor = c;
}
)";

// The bits combine into the key of a variant: texture with vertex colour is 3, and a lit, textured
// cutout is 1 + 4 + 8 = 13.
enum VariantBit : unsigned { kUseTexture = 1, kUseVertexColor = 2, kLit = 4, kCutout = 8 };

// GLSL wants the version line before other code, so this text goes in front of both shader
// sources.
std::string VariantHeader(unsigned bits) {
    std::string h = "#version 330 core\n";
    if (bits & kUseTexture)
        h += "#define USE_TEXTURE\n";
    if (bits & kUseVertexColor)
        h += "#define USE_VERTEX_COLOR\n";
    if (bits & kLit)
        h += "#define LIT\n";
    if (bits & kCutout)
        h += "#define CUTOUT\n";
    return h;
}

enum class ItemKind { Mesh, Line, Particles };

// A queue above 2500 counts as transparent even when the shader does not blend: 2501 is sorted
// with the transparent items, 2500 with the opaque ones.
bool IsTransparent(const Material* m) {
    const Shader* s = m->shader() ? m->shader() : Shader::Fallback();
    bool blends = s && (s->blend == BlendMode::AlphaBlend || s->blend == BlendMode::Additive);
    return blends || m->renderQueue() > 2500;
}

}  // namespace

// One draw of one sub-mesh, line, particle set or batch group. The pointers are borrowed and meant
// for the camera pass that collected them; the list is cleared before the next one.
struct GLRenderer::DrawItem {
    ItemKind kind = ItemKind::Mesh;
    Renderer* renderer = nullptr;
    const Material* material = nullptr;
    int subMesh = 0;
    int queue = 0;
    bool transparent = false;
    float distance = 0;  // view-space depth of the bounds centre
    size_t order = 0;
    // A static batch's merged group, drawn where its first member would be.
    StaticBatch* batch = nullptr;
    StaticBatch::Group* group = nullptr;
};

// A variant is unbuilt, built or failed, and a failure is remembered. Later calls for a failed one
// return null without touching the error text, so a broken shader is not compiled again for each
// draw.
GLRenderer::Variant* GLRenderer::BuildVariant(unsigned bits, std::string* error) {
    Variant& v = variants_[bits];
    if (v.program || v.failed)
        return v.program ? &v : nullptr;
    const std::string header = VariantHeader(bits);
    v.program = GLProgram::Build((header + kVertexShader).c_str(), (header + kFragmentShader).c_str(), error);
    if (!v.program) {
        v.failed = true;
        return nullptr;
    }
    GLProgram& p = *v.program;
    // Uniforms whose feature is compiled out get location -1, and GL ignores writes to it, so
    // callers may set them without checking the bits.
    v.mvp = p.Uniform("uMVP");
    v.normalMatrix = p.Uniform("uNormalMatrix");
    v.mainST = p.Uniform("uMainST");
    v.color = p.Uniform("uColor");
    v.cutoff = p.Uniform("uCutoff");
    v.mainTex = p.Uniform("uMainTex");
    v.lightDir = p.Uniform("uLightDir");
    v.lightColor = p.Uniform("uLightColor");
    v.ambient = p.Uniform("uAmbient");
    // glUniform writes to the program in use, so this must precede setting the sampler. Unit 0
    // matches the GL_TEXTURE0 that the drawing code activates.
    p.Use();
    glUniform1i(v.mainTex, 0);
    current_ = &v;
    return &v;
}

// Makes the variant's program current and brings its light uniforms up to date, building it on
// first use. Null means it cannot be drawn with; since a repeated failure leaves the error empty,
// the message is logged once.
GLRenderer::Variant* GLRenderer::UseVariant(unsigned bits) {
    Variant* v = &variants_[bits];
    if (!v->program) {
        std::string error;
        v = BuildVariant(bits, &error);
        if (!v) {
            if (!error.empty())
                Debug::LogError("GL: a shader variant did not build: " + error);
            return nullptr;
        }
    }
    if (current_ != v) {
        v->program->Use();
        current_ = v;
    }
    // Each program holds its own light uniforms. The epoch sends them once per lit program after
    // DrawCamera raises it, however many items use that program.
    if ((bits & kLit) && v->lightEpoch != lightEpoch_) {
        const Vector3 ld = Vec3::Normalized(light.direction);
        glUniform3f(v->lightDir, ld.x, ld.y, ld.z);
        glUniform3f(v->lightColor, light.color.r, light.color.g, light.color.b);
        glUniform3f(v->ambient, light.ambient.r, light.ambient.g, light.ambient.b);
        v->lightEpoch = lightEpoch_;
    }
    return v;
}

// Compiles a program right away, so a GL context must be current. Null means that even the
// full-featured variant did not build.
std::unique_ptr<GLRenderer> GLRenderer::Create(std::string* error) {
    std::unique_ptr<GLRenderer> r(new GLRenderer());
    // The program with every feature proves the sources on this driver; the others are
    // built when first drawn.
    if (!r->BuildVariant(kUseTexture | kUseVertexColor | kLit | kCutout, error))
        return nullptr;
    // The default light of a new scene: from above, slightly from the front left.
    r->light.direction = Quat::Euler(50, -30, 0) * Vec3::forward;
    const char* stats = std::getenv("BUSGAME_GL_STATS");
    // Statistics are on when the variable is set, not empty and not exactly 0; a value of 1 turns
    // them on.
    r->printStats_ = stats && *stats && std::string(stats) != "0";
    r->statsStart_ = std::chrono::steady_clock::now();
    return r;
}

GLRenderer::~GLRenderer() {
    GLTextureCache::ReleaseDefaults();
}

// Direct mode is chosen before Resize because Resize acts on it. The sizes compared come from the
// last Present, so a resized window gets its first frame at the new size through the off-screen
// target.
void GLRenderer::BeginFrame(int width, int height) {
    stats_ = FrameStats{};
    uiLists_.clear();
    uiFetched_ = false;
    // Straight into the window when the last frame was shown at this size.
    target_.SetDirect(windowCanTakeFrame_ && width == presentWidth_ && height == presentHeight_);
    target_.Resize(width, height);
    target_.Bind();
    // glClear obeys the scissor rectangle and the write masks, so these are reset first; otherwise
    // leftovers of the last frame could survive.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, target_.width(), target_.height());
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLRenderer::SetUIDrawLists(std::function<std::vector<UICanvasDrawList>()> provider) {
    uiProvider_ = std::move(provider);
}

// Asks the provider at most once a frame, when the first camera or EndFrame needs the lists. The
// flag is raised before the call, so a nested fetch returns at once.
void GLRenderer::FetchUI() {
    if (uiFetched_)
        return;
    uiFetched_ = true;
    uiLists_.clear();
    if (uiProvider_)
        uiLists_ = uiProvider_();
}

// Canvases without a camera are drawn last, over the whole target. One that names a camera is
// drawn in DrawCamera alone, so it does not show if its camera drew nothing this frame.
void GLRenderer::EndFrame() {
    FetchUI();
    target_.Bind();
    for (const UICanvasDrawList& list : uiLists_)
        if (!list.camera.id())
            DrawUI(list, nullptr);
    uiLists_.clear();
    uiFetched_ = false;
    // Copied after the UI, so the counts include its draw calls.
    lastStats_ = stats_;
    if (printStats_)
        PrintStats();
}

// Sums counters over 120 frames and prints averages: 120 frames in 2 seconds show as 60 fps. Sums
// and clock restart together, so each line covers just its own block.
void GLRenderer::PrintStats() {
    constexpr int kBlock = 120;
    statsSum_.cameras += stats_.cameras;
    statsSum_.drawCalls += stats_.drawCalls;
    statsSum_.triangles += stats_.triangles;
    if (++statsFrames_ < kBlock)
        return;
    const auto now = std::chrono::steady_clock::now();
    const double secs = std::chrono::duration<double>(now - statsStart_).count();
    std::fprintf(stderr, "GL stats: %.1f fps, %.1f cameras, %.1f draw calls, %.0f triangles per frame\n",
                 secs > 0 ? kBlock / secs : 0.0, statsSum_.cameras / double(kBlock),
                 statsSum_.drawCalls / double(kBlock), statsSum_.triangles / double(kBlock));
    statsSum_ = FrameStats{};
    statsFrames_ = 0;
    statsStart_ = now;
}

// Draws one canvas as blended quads without depth. Item corners are pixels of the whole target
// even for a camera's canvas, so the viewport stays full size and the clip rectangle, if given,
// crops by scissor.
void GLRenderer::DrawUI(const UICanvasDrawList& list, const Rect* clip) {
    if (list.items.empty())
        return;
    const float w = static_cast<float>(target_.width()), h = static_cast<float>(target_.height());
    glViewport(0, 0, target_.width(), target_.height());
    if (clip) {
        glEnable(GL_SCISSOR_TEST);
        // Adding 0.5 before floor rounds to the nearest pixel, as DrawCamera does for its
        // viewport, so both agree on the edges: 10.4 gives 10 and 10.5 gives 11.
        glScissor(Mathf::SaturatingToInt(std::floor(clip->x + 0.5f)),
                  Mathf::SaturatingToInt(std::floor(clip->y + 0.5f)),
                  Mathf::SaturatingToInt(std::floor(clip->width + 0.5f)),
                  Mathf::SaturatingToInt(std::floor(clip->height + 0.5f)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    Variant* v = UseVariant(kUseTexture | kUseVertexColor);
    if (!v)
        return;
    // Screen pixels, origin bottom left, to clip space.
    Matrix4x4 toClip(1.0f);
    // glm stores columns, so index 3 is the translation. With a width of 800, x = 0 maps to -1,
    // 400 to 0 and 800 to 1.
    toClip[0][0] = 2.0f / w;
    toClip[1][1] = 2.0f / h;
    toClip[3][0] = -1.0f;
    toClip[3][1] = -1.0f;
    glUniformMatrix4fv(v->mvp, 1, GL_FALSE, glm::value_ptr(toClip));
    // White tint and an identity texture transform leave the item's own colour and UVs as they
    // are.
    glUniform4f(v->color, 1, 1, 1, 1);
    glUniform4f(v->mainST, 1, 1, 0, 0);
    v->materialId = 0;  // its uniforms are no material's now
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // Items change texture often; draw each on its own, in the list's order.
    for (const UIDrawItem& item : list.items) {
        GLTextureCache::Bind(item.texture.get());
        scratch_.clear();
        // Inside this loop v is the corner array and hides the variant pointer of the same name.
        GLVertex v[4];
        for (int i = 0; i < 4; ++i) {
            const Vector2 p = item.screen[static_cast<size_t>(i)];
            const Vector2 t = item.uv[static_cast<size_t>(i)];
            v[i] = GLVertex{{p.x, p.y, 0},
                            {item.color.r, item.color.g, item.color.b, item.color.a},
                            {t.x, t.y},
                            {0, 0, -1}};
        }
        // Corners are bottom-left, top-left, top-right, bottom-right.
        scratch_.insert(scratch_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
        DrawDynamic();
    }
    // Depth testing and depth writes go back on for the next user. These calls bypass the cached
    // values, so ForgetState has to follow them.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    ForgetState();
}

// No real state is -1: blend runs from 0 to 2, depth mask from 0 to 1 and cull from 0 to 4. The
// next SetMaterialState therefore sends all three again.
void GLRenderer::ForgetState() {
    blendState_ = depthMaskState_ = cullState_ = -1;
}

// Shows the finished frame and remembers the window size, which BeginFrame compares to decide on
// direct drawing. When the frame was direct, the copy does nothing and the caller's buffer swap is
// enough.
void GLRenderer::Present(int windowWidth, int windowHeight) {
    if (!windowChecked_) {
        // The window's own buffers must match the off-screen target's: a depth buffer
        // of at least 24 bits, no multisampling.
        windowChecked_ = true;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint depth = 0, samples = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                              &depth);
        glGetIntegerv(GL_SAMPLES, &samples);
        // A failed query counts as unsuitable, which keeps frames on the off-screen path.
        windowCanTakeFrame_ = glGetError() == GL_NO_ERROR && depth >= 24 && samples == 0;
    }
    target_.BlitToWindow(windowWidth, windowHeight);
    presentWidth_ = windowWidth;
    presentHeight_ = windowHeight;
}

// Blending also changes the alpha stored in the target, so every fourth byte is set to 255;
// otherwise a saved picture could be see-through in places.
std::vector<uint8_t> GLRenderer::ReadPixels() const {
    std::vector<uint8_t> px = target_.ReadPixels();
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return px;
}

// In direct mode the pixels come from the back buffer, so this belongs before the window swap.
bool GLRenderer::SaveScreenshot(const std::string& path, std::string* error) const {
    return GLRenderTarget::WritePNG(path, target_.width(), target_.height(), ReadPixels(), error);
}

// Fills items with what this camera should draw, in drawing order. Batches are refreshed first,
// then each live renderer is filtered by state, layer, materials and, for meshes, the view
// frustum; the survivors are sorted at the end.
void GLRenderer::Collect(Camera& camera, std::vector<DrawItem>& items) {
    const Matrix4x4 view = camera.worldToCameraMatrix();
    // Camera::IsVisible would derive the planes again for every renderer.
    const std::array<Plane, 6> planes = GeometryUtility::CalculateFrustumPlanes(camera);
    // Batches check their members first: what moved or switched off since draws alone.
    ++passStamp_;
    for (StaticBatch* b : StaticBatch::All())
        if (Object::Lookup(b->id()) == b && !b->IsDestroying() && b->isActiveAndEnabled())
            b->Refresh();
    size_t order = 0;
    // No game code runs while collecting: the registry is read in place, skipping what
    // Renderer::All skips.
    for (Renderer* r : Renderer::Registered()) {
        if (Object::Lookup(r->id()) != r || r->IsDestroying() || (r->gameObject() && r->gameObject()->IsDestroying()))
            continue;
        // Counted before the enabled and layer checks, so order follows registration and switching
        // one renderer off does not reorder the others.
        ++order;
        if (!r->enabled() || !r->gameObject() || !r->gameObject()->activeInHierarchy())
            continue;
        const int layer = r->gameObject()->layer();
        // The layer must fit a 32-bit mask before it is used as a shift: layer 3 tests bit value
        // 8, while -1 or 32 is rejected.
        if (layer < 0 || layer > 31 || (camera.cullingMask & (1 << layer)) == 0)
            continue;
        DrawItem base;
        base.renderer = r;
        base.order = order;
        switch (r->kind()) {
        case Renderer::Kind::Mesh:
            base.kind = ItemKind::Mesh;
            break;
        case Renderer::Kind::Line:
            base.kind = ItemKind::Line;
            break;
        case Renderer::Kind::Particles:
            base.kind = ItemKind::Particles;
            break;
        default:
            continue;
        }
        const auto& mats = r->sharedMaterials();
        if (mats.empty())
            continue;
        // Lines and particles have one slot and skip the frustum test; meshes get a slot per
        // sub-mesh below.
        int slots = 1;
        Bounds bounds;
        if (base.kind == ItemKind::Mesh) {
            auto* mr = static_cast<MeshRenderer*>(r);
            if (StaticBatch::Group* group = StaticBatch::GroupOf(*mr)) {
                if (group->drawnStamp == passStamp_)
                    continue;  // an earlier member took the group
                // Stamped before the visibility test, so later members of a culled group are
                // skipped without testing its bounds again.
                group->drawnStamp = passStamp_;
                if (!group->mesh || !GeometryUtility::TestPlanesAABB(planes, group->worldBounds))
                    continue;
                // The transparent flag stays false, so a group is sorted with the opaque items, at
                // its first member's order. Sub-mesh 0 is drawn, and the group must have a
                // material.
                DrawItem item = base;
                item.batch = mr->batch();
                item.group = group;
                item.material = group->material.get();
                item.queue = item.material->renderQueue();
                item.distance = Mat4::MultiplyPoint3x4(view, group->worldBounds.center).z;
                items.push_back(item);
                continue;
            }
            const Mesh* mesh = mr->meshPointer();
            if (!mesh || mesh->vertexCount() == 0)
                continue;
            bounds = r->bounds();
            if (!GeometryUtility::TestPlanesAABB(planes, bounds))
                continue;
            slots = std::max(1, mesh->subMeshCount());
        } else {
            bounds = r->bounds();
        }
        const Vector3 centre = Mat4::MultiplyPoint3x4(view, bounds.center);
        for (int s = 0; s < slots; ++s) {
            // When materials run short, the last one is reused: 2 materials on 4 sub-meshes give
            // slots 0, 1, 1, 1. Materials beyond the sub-mesh count are not used.
            const Material* m =
                mats[static_cast<size_t>(std::min<int>(s, static_cast<int>(mats.size()) - 1))].get();
            if (!m)
                continue;
            DrawItem item = base;
            item.material = m;
            item.subMesh = s;
            item.queue = m->renderQueue();
            item.transparent = IsTransparent(m);
            item.distance = centre.z;
            items.push_back(item);
        }
    }
    // Opaque items come first, by queue and then registration. Transparent ones compare queue,
    // then sortingOrder, then larger view-space z first, because blending depends on what is
    // already drawn. Sub-meshes of one renderer tie on all keys when in the same queue and class,
    // and the stable sort keeps them in slot order.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.transparent != b.transparent)
            return !a.transparent;
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.transparent) {
            if (a.renderer->sortingOrder != b.renderer->sortingOrder)
                return a.renderer->sortingOrder < b.renderer->sortingOrder;
            if (a.distance != b.distance)
                return a.distance > b.distance;
        }
        return a.order < b.order;
    });
}

// Runs one camera's full pass: clear its rectangle, collect, draw the items, then draw its
// canvases on top. A rectangle that rounds to no width or height is skipped and not counted in the
// statistics.
void GLRenderer::DrawCamera(Camera& camera) {
    Rect px = camera.pixelRect();
    int x = Mathf::SaturatingToInt(std::floor(px.x + 0.5f));
    int y = Mathf::SaturatingToInt(std::floor(px.y + 0.5f));
    int w = Mathf::SaturatingToInt(std::floor(px.width + 0.5f));
    int h = Mathf::SaturatingToInt(std::floor(px.height + 0.5f));
    if (w <= 0 || h <= 0)
        return;
    ++stats_.cameras;
    target_.Bind();
    glViewport(x, y, w, h);
    // The viewport does not limit glClear, so without the scissor a small camera would wipe the
    // pictures of the others.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    GLbitfield clear = 0;
    // A skybox camera is cleared to its background colour just like a solid one.
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (camera.clearFlags != CameraClearFlags::Nothing)
        clear |= GL_DEPTH_BUFFER_BIT;
    // A depth clear is ignored while depth writes are off, so the mask is set first.
    glDepthMask(GL_TRUE);
    if (clear)
        glClear(clear);

    std::vector<DrawItem>& items = items_;  // kept: steady frames build no list
    items.clear();
    // Must finish before the first Draw, since sorting decides which transparent items end up on
    // top.
    Collect(camera, items);
    const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();

    ++lightEpoch_;  // the light may have changed since the last camera
    // Forgetting the current program and state makes the first item set them afresh, whatever GL
    // was left with since the last camera.
    current_ = nullptr;
    ForgetState();
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a later item lying exactly on an earlier surface still shows.
    glDepthFunc(GL_LEQUAL);
    for (const DrawItem& item : items) Draw(item, viewProjection, camera);

    // Canvases seen through this camera go over its picture.
    FetchUI();
    for (const UICanvasDrawList& list : uiLists_)
        if (list.camera.Get() == &camera)
            DrawUI(list, &px);

    // With no vertex array bound, a later index buffer bind cannot change the one stored with a
    // mesh.
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Picks the variant from the shader's features, uploads material uniforms if they are stale and
// changes only the GL state that differs from the cache. Null means the program is unavailable and
// the caller must skip the item; the cached state is untouched then.
GLRenderer::Variant* GLRenderer::SetMaterialState(const Material* m, bool forceVertexColor, bool twoSided,
                                                  bool mirrored) {
    const Shader* s = m->shader() ? m->shader() : Shader::Fallback();
    unsigned bits = 0;
    if (s->usesMainTexture)
        bits |= kUseTexture;
    // Lines and particles force this bit because their colours live in the vertices. The same
    // material on a mesh may use another variant, and each variant tracks its own last material.
    if (s->usesVertexColor || forceVertexColor)
        bits |= kUseVertexColor;
    if (s->lit)
        bits |= kLit;
    if (s->blend == BlendMode::Cutout)
        bits |= kCutout;
    Variant* v = UseVariant(bits);
    if (!v)
        return nullptr;
    // A program keeps its uniforms: the same material, unchanged, needs none of them again.
    if (v->materialId != m->id() || v->materialChange != m->changeCount()) {
        Color c = Color::white();
        if (s->usesColor) {
            // Particle shaders tint with twice "_TintColor" (grey, the default, leaves colours as they are).
            if (s->FindProperty("_TintColor") && !s->FindProperty("_Color"))
                c = m->GetColor("_TintColor") * 2.0f;
            else
                c = m->color();
        }
        glUniform4f(v->color, c.r, c.g, c.b, c.a);
        if (s->usesMainTexture) {
            Vector2 scale = m->mainTextureScale();
            Vector2 offset = m->mainTextureOffset();
            glUniform4f(v->mainST, scale.x, scale.y, offset.x, offset.y);
        }
        // Materials without the property cut at half alpha.
        if (bits & kCutout)
            glUniform1f(v->cutoff, m->HasProperty("_Cutoff") ? m->GetFloat("_Cutoff") : 0.5f);
        v->materialId = m->id();
        v->materialChange = m->changeCount();
    }
    // Bound every time: the texture may have new pixels to upload.
    if (s->usesMainTexture)
        GLTextureCache::Bind(m->mainTexture().get());
    // 1 is alpha blending and 2 is additive; cutout and opaque shaders give 0, as the fragment
    // shader handles cutout by discarding.
    const int blend = s->blend == BlendMode::AlphaBlend ? 1 : s->blend == BlendMode::Additive ? 2 : 0;
    if (blend != blendState_) {
        if (blend == 0) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, blend == 1 ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
        }
        blendState_ = blend;
    }
    const int depthMask = s->zWrite ? 1 : 0;
    if (depthMask != depthMaskState_) {
        glDepthMask(depthMask ? GL_TRUE : GL_FALSE);
        depthMaskState_ = depthMask;
    }
    // 0: no culling; else the culled side and the winding of front faces.
    const int cull = (twoSided || s->cull == CullMode::Off) ? 0
                                                            : 1 + (s->cull == CullMode::Front ? 2 : 0) + (mirrored ? 1 : 0);
    if (cull != cullState_) {
        if (cull == 0) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(s->cull == CullMode::Front ? GL_FRONT : GL_BACK);
            // Front faces are clockwise in the engine's left-handed frame; a mirroring
            // transform turns them around.
            glFrontFace(mirrored ? GL_CCW : GL_CW);
        }
        cullState_ = cull;
    }
    return v;
}

// Issues the GL draw for one item. SetMaterialState runs before any uniform is written, because
// glUniform goes to whichever program is current.
void GLRenderer::Draw(const DrawItem& item, const Matrix4x4& viewProjection, Camera& camera) {
    switch (item.kind) {
        case ItemKind::Mesh: {
            auto* mr = static_cast<MeshRenderer*>(item.renderer);
            MeshPtr mesh = item.group ? item.group->mesh : mr->mesh();
            if (!mesh)
                return;
            // Batch vertices are placed by the batch's own transform, not by that of the member
            // that brought the group in.
            const Matrix4x4 model =
                item.batch ? item.batch->localToWorld() : mr->transform()->localToWorldMatrix();
            // A negative determinant means the transform mirrors: scale (-1, 1, 1) gives -1 and
            // turns triangle winding around, while (-1, -1, 1) gives 1 and does not.
            const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
            Variant* v = SetMaterialState(item.material, false, false, mirrored);
            if (!v)
                return;
            const Matrix4x4 mvp = viewProjection * model;
            glUniformMatrix4fv(v->mvp, 1, GL_FALSE, glm::value_ptr(mvp));
            // Unlit variants have location -1, which saves the matrix inverse. The inverse
            // transpose keeps normals perpendicular under uneven scale, and the fragment shader
            // restores their length.
            if (v->normalMatrix >= 0) {
                const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
                glUniformMatrix3fv(v->normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
            }
            const auto& ranges = GLMeshCache::Bind(*mesh);
            // Collect makes at least one slot, so a mesh with vertices but no sub-meshes arrives
            // here with an empty range list and draws nothing.
            if (item.subMesh < static_cast<int>(ranges.size())) {
                const GLDrawRange& r = ranges[static_cast<size_t>(item.subMesh)];
                if (r.count > 0) {
                    // With an index buffer bound, the last argument is a byte offset into it and
                    // not an address.
                    glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                                   reinterpret_cast<const void*>(r.byteOffset));
                    ++stats_.drawCalls;
                    stats_.triangles += r.count / 3;
                }
            }
            return;
        }
        case ItemKind::Line:
        case ItemKind::Particles: {
            // These vertices are built in world space, so the view-projection matrix alone places
            // them and the normal matrix is the identity. Culling is off, so their winding does
            // not matter.
            Variant* v = SetMaterialState(item.material, true, true, false);
            if (!v)
                return;
            const glm::mat3 identity(1.0f);
            glUniformMatrix4fv(v->mvp, 1, GL_FALSE, glm::value_ptr(viewProjection));
            if (v->normalMatrix >= 0)
                glUniformMatrix3fv(v->normalMatrix, 1, GL_FALSE, glm::value_ptr(identity));
            if (item.kind == ItemKind::Line)
                DrawLine(*static_cast<LineRenderer*>(item.renderer), camera, item.material);
            else
                DrawParticles(*static_cast<ParticleSystemRenderer*>(item.renderer), camera, item.material);
            return;
        }
    }
}

// Sends scratch_ as one draw call and counts it. The vertices are not cleared here; each caller
// clears them before filling.
void GLRenderer::DrawDynamic() {
    if (scratch_.empty())
        return;
    dynamic_.Draw(scratch_);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int64_t>(scratch_.size() / 3);
}

namespace {

GLVertex MakeVertex(const Vector3& p, const Color& c, const Vector2& uv, const Vector3& n) {
    return GLVertex{{p.x, p.y, p.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}, {n.x, n.y, n.z}};
}

}  // namespace

// Builds a ribbon that turns its flat side to the camera: each point is widened to a left and a
// right edge, and neighbouring points are joined by two triangles. Fewer than two points draw
// nothing, which also keeps n - 1 above zero.
void GLRenderer::DrawLine(LineRenderer& line, Camera& camera, const Material*) {
    const std::vector<Vector3> pts = line.WorldPositions();
    if (pts.size() < 2)
        return;
    const Vector3 camPos = camera.transform()->position();
    const Vector3 camFwd = camera.transform()->forward();
    std::vector<float> along(pts.size(), 0);
    // Running length up to each point: points at x = 0, 3 and 7 give 0, 3 and 7.
    for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + Vec3::Distance(pts[i - 1], pts[i]);
    const float total = along.back();
    const size_t n = pts.size();
    std::vector<Vector3> left(n), right(n);
    std::vector<Color> colors(n);
    std::vector<float> us(n);
    for (size_t i = 0; i < n; ++i) {
        // Width and colour follow the point's index, not its distance: the middle one of three
        // points gets 0.5 wherever it lies.
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        // Inner points take the direction from the previous to the next point, so adjoining
        // segments share an edge at the bend; the ends use their single neighbour.
        Vector3 dir = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
        // View rays are parallel in an orthographic camera, so its forward direction serves every
        // point. The cross product then gives a side at right angles to both line and view.
        Vector3 toEye = camera.orthographic ? camFwd : pts[i] - camPos;
        Vector3 side = Vec3::Normalized(Vec3::Cross(dir, toEye));
        const float width = Mathf::LerpUnclamped(line.startWidth, line.endWidth, t);
        left[i] = pts[i] - side * (width * 0.5f);
        right[i] = pts[i] + side * (width * 0.5f);
        colors[i] = Color::Lerp(line.startColor, line.endColor, t);
        // Stretch spreads the texture once over the length: lengths 0, 3 and 7 give about 0, 0.43
        // and 1. Other modes use the length itself, so the texture repeats with distance. If all
        // points coincide, the index fraction replaces the division by zero.
        us[i] =
            (line.textureMode == LineTextureMode::Stretch ? (total > 0 ? along[i] / total : t) : along[i]) *
            line.textureScale.x;
    }
    scratch_.clear();
    const Vector3 nrm = -camFwd;
    const float v1 = line.textureScale.y;
    // The two triangles share the edge from b to c. Three points make two segments and so 12
    // vertices.
    for (size_t i = 0; i + 1 < n; ++i) {
        GLVertex a = MakeVertex(left[i], colors[i], {us[i], 0}, nrm);
        GLVertex b = MakeVertex(right[i], colors[i], {us[i], v1}, nrm);
        GLVertex c = MakeVertex(left[i + 1], colors[i + 1], {us[i + 1], 0}, nrm);
        GLVertex d = MakeVertex(right[i + 1], colors[i + 1], {us[i + 1], v1}, nrm);
        scratch_.insert(scratch_.end(), {a, b, c, b, d, c});
    }
    DrawDynamic();
}

// Turns each particle into a camera-facing square of side size, with all squares sent in one draw
// call. Sorting therefore has to happen here, on the particles themselves.
void GLRenderer::DrawParticles(ParticleSystemRenderer& renderer, Camera& camera, const Material*) {
    std::vector<Particle> particles;
    renderer.CollectWorldParticles(particles);
    if (particles.empty())
        return;
    const Vector3 camPos = camera.transform()->position();
    const Vector3 camRight = camera.transform()->right();
    const Vector3 camUp = camera.transform()->up();
    const Vector3 camFwd = camera.transform()->forward();
    // Far particles first, so that blended ones overlap correctly.
    std::stable_sort(particles.begin(), particles.end(), [&](const Particle& a, const Particle& b) {
        // Depth is measured along the camera's forward axis rather than as straight distance, so
        // particles in one plane facing the camera tie and keep their collected order.
        return Vec3::Dot(a.position - camPos, camFwd) > Vec3::Dot(b.position - camPos, camFwd);
    });
    scratch_.clear();
    scratch_.reserve(particles.size() * 6);
    for (const Particle& p : particles) {
        const float half = p.size * 0.5f;
        // Rotation is given in degrees, while the cosine and sine take radians.
        const float rad = p.rotation * Mathf::Deg2Rad;
        const float cs = std::cos(rad), sn = std::sin(rad);
        // Rotation about the view axis, counter-clockwise on screen for positive angles.
        const Vector3 r = (camRight * cs + camUp * sn) * half;
        // The two half axes stay at right angles. For size 2 and 90 degrees, r becomes camUp and u
        // becomes minus camRight, a quarter turn counter-clockwise.
        const Vector3 u = (camUp * cs - camRight * sn) * half;
        GLVertex bl = MakeVertex(p.position - r - u, p.color, {0, 0}, -camFwd);
        GLVertex br = MakeVertex(p.position + r - u, p.color, {1, 0}, -camFwd);
        GLVertex tr = MakeVertex(p.position + r + u, p.color, {1, 1}, -camFwd);
        GLVertex tl = MakeVertex(p.position - r + u, p.color, {0, 1}, -camFwd);
        // Both triangles share the diagonal from bottom left to top right, giving the six vertices
        // per particle reserved above.
        scratch_.insert(scratch_.end(), {bl, tl, tr, bl, tr, br});
    }
    DrawDynamic();
}

}  // namespace engine
