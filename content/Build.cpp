#include "content/Build.h"

#include "content/sandbox/DragMe.h"
#include "content/sandbox/SandboxScene.h"
#include "content/sandbox/Spin.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Scene.h"
#include "engine/input/InputClasses.h"
#include "engine/render/RenderClasses.h"

namespace content {

void RegisterBuild() {
    engine::RegisterInputClasses();
    engine::RegisterRenderClasses();
    engine::RegisterAudioClasses();
    engine::ClassRegistry::Register<Spin, engine::Behaviour>("Spin");
    engine::ClassRegistry::Register<DragMe, engine::Behaviour>("DragMe");

    engine::SceneManager::AddToBuild(SandboxScene::kName, &SandboxScene::Build);
}

}  // namespace content
