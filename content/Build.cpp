/*
 * Fills the class registry first, module by module, and then the list of scenes, where each name
 * is paired with a function that builds it. In between, it hands lambdas to
 * FrameworkModuleServices, through which code that knows only that interface can start ads, query
 * and release the starter, and bring cross-promotion in or out. The order of the AddToBuild calls
 * decides the scene indices, so inserting a scene shifts those added after it.
 */
#include "content/Build.h"

#include "ads/AdsModule.h"
#include "ads/scheduling/AdsScheduling.h"
#include "content/crosspromotion/CrossPromotionScenes.h"
#include "content/driving/DrivingScene.h"
#include "content/flow/FlowScenes.h"
#include "content/galleries/ToolkitGalleries.h"
#include "content/intro/IntroScenes.h"
#include "content/minigames/MinigameScenes.h"
#include "content/sandbox/DragMe.h"
#include "content/sandbox/SandboxScene.h"
#include "content/sandbox/Spin.h"
#include "content/scenes/EmptyScene.h"
#include "content/scenes/LoaderScene.h"
#include "content/starter/StarterScene.h"
#include "crosspromotion/CrossPromotionClasses.h"
#include "crosspromotion/core/CPController.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Scene.h"
#include "engine/input/InputClasses.h"
#include "engine/physics/RegisterPhysicsClasses.h"
#include "engine/render/RenderClasses.h"
#include "engine/sprite2d/Sprite2DClasses.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIClasses.h"
#include "framework/FrameworkClasses.h"
#include "framework/starter/TovStarter.h"
#include "game/flow/FrameworkModuleServices.h"
#include "game/GameClasses.h"
#include "toolkit/ToolkitClasses.h"

namespace content {

void RegisterBuild() {
    engine::RegisterInputClasses();
    engine::RegisterRenderClasses();
    engine::RegisterAudioClasses();
    engine::RegisterPhysicsClasses();
    engine::RegisterAnimationClasses();
    engine::RegisterTweenClasses();
    engine::RegisterSprite2DClasses();
    engine::RegisterUIClasses();
    RegisterFrameworkClasses();
    toolkit::RegisterToolkitClasses();
    RegisterGameClasses();
    RegisterAdsModule();
    // Wrapped in a lambda, so this line does not start the ads itself; InitializeAds runs when the
    // service is invoked.
    FrameworkModuleServices::SetInitializeAds([] { AdsController::InitializeAds(); });
    // The bridge in the menu releases the start-up scene once the framework has launched.
    FrameworkModuleServices::SetStarter([] { return Tov::Starter2::TovStarter::IsPresent(); },
                                        [] {
                                            // The instance is looked up at the time of the call,
                                            // not captured here, so a starter created later is
                                            // still found. If there is none, the release does
                                            // nothing.
                                            if (auto* starter = Tov::Starter2::TovStarter::Instance())
                                                starter->Release();
                                        });
    Tov::CrossPromotion::RegisterCrossPromotionClasses();
    FrameworkModuleServices::SetCrossPromotion([] { Tov::CrossPromotion::CPController::AnimateCrossPromotionIn(); },
                                               [] { Tov::CrossPromotion::CPController::AnimateCrossPromotionOut(); });
    engine::ClassRegistry::Register<Spin, engine::Behaviour>("Spin");
    ToolkitGalleries::RegisterClasses();
    engine::ClassRegistry::Register<DragMe, engine::Behaviour>("DragMe");

    // "TovStarter" first: the game starts with the studio intro, which loads the scene
    // after it (the menu, holding the framework bridge); the driving scene next (adding
    // a name again keeps its index).
    engine::SceneManager::AddToBuild(StarterScene::kName, &StarterScene::Build);
    // Adding the splash and driving scenes ahead of FlowScenes::AddToBuild gives them the second
    // and third places, whatever order that call uses for its own scenes.
    engine::SceneManager::AddToBuild(FlowScenes::kSplashName, &FlowScenes::BuildSplashScreen);
    engine::SceneManager::AddToBuild(DrivingScene::kName, &DrivingScene::Build);
    FlowScenes::AddToBuild();
    // The minigames replace the flow's stand-ins of the same names.
    MinigameScenes::AddToBuild();
    engine::SceneManager::AddToBuild(SandboxScene::kName, &SandboxScene::Build);
    // Name and builder come from different classes: the scene is listed under LoaderScene::kName
    // but built by FlowScenes::BuildLoader.
    engine::SceneManager::AddToBuild(LoaderScene::kName, &FlowScenes::BuildLoader);
    engine::SceneManager::AddToBuild(EmptyScene::kName, &EmptyScene::Build);
    ToolkitGalleries::AddToBuild();
    IntroScenes::AddToBuild();
    CrossPromotionScenes::AddToBuild();
}

}  // namespace content
