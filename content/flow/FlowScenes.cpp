/*
 * Registers three scenes with the scene manager and builds the pieces of the flow that other
 * scenes borrow. The splash screen is the framework bridge followed by the menu, painting is
 * handed to its own builder, and the back button overlay is put together here from a camera and
 * one touchable picture. BuildLoader extends an object that LoaderScene has just made, while
 * BuildDrivingGame makes a controller whose camera may be filled in later. Both back buttons carry
 * a collider, an InputDetectorBehaviour and their own behaviour on one object.
 */
#include "content/flow/FlowScenes.h"

#include "content/flow/FrameworkBridgeContent.h"
#include "content/flow/MenuScene.h"
#include "content/pictures/PictureCanvas.h"
#include "content/pictures/Pictures.h"
#include "content/buspainting/BusPaintingScene.h"
#include "content/scenes/LoaderScene.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/flow/BackButton.h"
#include "game/flow/DrivingGame.h"
#include "game/flow/DrivingGameBackButton.h"
#include "game/flow/MinigameTestButton.h"
#include "game/flow/TovikBusLoader.h"
#include "toolkit/input/InputDetectorBehaviour.h"
#include "toolkit/loader/LoaderSplash.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// MenuScene puts its overlay on this same layer at the same far-off spot, so two such overlays
// loaded together would appear in each other's camera.
constexpr int kUiLayer = 5;
// The overlay controls of these scenes sit far from any scene camera's view.
constexpr Vector3 kButtonsOrigin{0, -30000, 0};

// An orthographic camera that draws only `layer`, over everything else.
engine::Camera* OverlayCamera(const char* name, int layer, const Vector3& position) {
    GameObject* o = GameObject::Create(name);
    o->SetLayer(layer);
    // Standing 10 units in front of the given position keeps controls placed at that depth inside
    // the clip range of 0.1 to 50.
    o->transform()->SetPosition(position + Vector3(0, 0, -10));
    auto* camera = o->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;
    camera->depth = 50;
    // Clearing depth alone keeps the picture of the cameras drawn earlier, and its geometry cannot
    // hide the controls.
    camera->clearFlags = engine::CameraClearFlags::Depth;
    camera->cullingMask = 1 << layer;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 50;
    return camera;
}

}  // namespace

void FlowScenes::AddToBuild() {
    engine::SceneManager::AddToBuild(kSplashName, &FlowScenes::BuildSplashScreen);
    engine::SceneManager::AddToBuild(kBackButtonName, &FlowScenes::BuildBackButton);
    engine::SceneManager::AddToBuild(kPaintingName, &FlowScenes::BuildPainting);
}

void FlowScenes::BuildSplashScreen() {
    AddFrameworkBridge();
    MenuScene::Build();
}

void FlowScenes::BuildBackButton() {
    GameObject* root = GameObject::Create("BackButtonOverlay");
    root->SetLayer(kUiLayer);
    root->transform()->SetPosition(kButtonsOrigin);
    OverlayCamera("BackButtonCamera", kUiLayer, kButtonsOrigin);
    GameObject* button = PictureQuad("BackButton", pictures::Back(), root->transform(), {-6.0f, 4, 0},
                                     engine::Vector2(1.3f, 1.3f), kUiLayer);
    button->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 0.2f});
    button->AddComponent<InputDetectorBehaviour>();
    button->AddComponent<BackButton>();
}

void FlowScenes::BuildPainting() {
    BusPaintingScene::Build();
}

void FlowScenes::BuildLoader() {
    // This has to come first, because AddLoaderComponent searches the world for the overlay object
    // built here.
    LoaderScene::Build();
    AddLoaderComponent();
}

void FlowScenes::AddLoaderComponent() {
    // The newest overlay object that has no loader component yet: the one just built.
    auto objects = engine::World::Current().AllGameObjects();
    // An object that already has its TovikBusLoader is passed over, so an older overlay still in
    // the world does not receive a second one.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        GameObject* o = *it;
        if (o->name() == LoaderScene::kName && o->GetComponent<LoaderSplash>() &&
            !o->GetComponent<TovikBusLoader>()) {
            o->AddComponent<TovikBusLoader>();
            return;
        }
    }
    engine::Debug::LogError("FlowScenes: no overlay object \"loader\" with a LoaderSplash");
}

// The camera may be null: the driving scene passes null and sets the field once its overlay
// exists, before the Awakes run.
GameObject* FlowScenes::BuildDrivingGame(engine::Camera* guiCamera) {
    GameObject* o = GameObject::Create("DrivingGame");
    auto* game = o->AddComponent<DrivingGame>();
    game->guiCamera = guiCamera;
    return o;
}

GameObject* FlowScenes::BuildDrivingGameBackButton(engine::Camera* guiCamera) {
    // A layer name that is not defined gives a negative number, and the button then falls back to
    // layer 0.
    const int layer = engine::LayerMask::NameToLayer("DrivingTouchables");
    // Without a camera the button has no parent, so its offset is no longer relative to a view.
    engine::Transform* parent = guiCamera ? guiCamera->transform() : nullptr;
    // In front of the GUI camera, top left.
    GameObject* o = PictureQuad("DrivingGameBackButton", pictures::Back(), parent, {-5.9f, 4, 5},
                                engine::Vector2(1.4f, 1.4f), layer >= 0 ? layer : 0);
    o->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 0.2f});
    o->AddComponent<InputDetectorBehaviour>();
    auto* button = o->AddComponent<DrivingGameBackButton>();
    button->graphic = o->GetComponent<engine::MeshRenderer>();
    return o;
}

}  // namespace content
