/*
 * Ties the render module into the engine's registries. RegisterRenderClasses puts the built-in
 * shaders in place, then the reset callback, then each component class paired with its base. The
 * callback returns screen settings and the shader error reports, both process-wide, to their
 * starting state.
 */
#include "engine/render/RenderClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FlareLayer.h"
#include "engine/render/LensFlare.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/StaticBatch.h"

namespace engine {

void ResetShaderReports();  // Shader.cpp

void RegisterRenderResets() {
    // The flag lasts for the process. RenderSystem's constructor calls this too, so without it
    // every new world's system would add the same callback again.
    static bool added = false;
    if (added)
        return;
    added = true;
    ResetRegistry::Add([] {
        Screen::ResetToDefaults();
        ResetShaderReports();
    });
}

void RegisterRenderClasses() {
    RegisterBuiltinShaders();
    RegisterRenderResets();
    // Renderer is registered before the three classes that name it as their base; keep that order
    // when adding another.
    ClassRegistry::Register<Renderer, Behaviour>("Renderer");
    ClassRegistry::Register<MeshRenderer, Renderer>("MeshRenderer");
    ClassRegistry::Register<ParticleSystemRenderer, Renderer>("ParticleSystemRenderer");
    ClassRegistry::Register<LineRenderer, Renderer>("LineRenderer");
    ClassRegistry::Register<MeshFilter, Component>("MeshFilter");
    ClassRegistry::Register<StaticBatch, Behaviour>("StaticBatch");
    ClassRegistry::Register<Camera, Behaviour>("Camera");
    ClassRegistry::Register<FlareLayer, Behaviour>("FlareLayer");
    ClassRegistry::Register<LensFlare, Behaviour>("LensFlare");
    ClassRegistry::Register<ParticleSystem, Component>("ParticleSystem");
    ClassRegistry::Register<ParticleEmitter, Component>("ParticleEmitter");
}

}  // namespace engine
