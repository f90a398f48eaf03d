/*
 * Builds the overlay's object tree in code: a root holding the components, two cameras, a sliding
 * cover and a bus. Build gets the sprite collection from Sprites, hands it to the atlas loader and
 * the two sprites, and gives the root's Animation the clip made by OverlayClip. The clip finds its
 * targets by child name, so the names in its curves and those passed to Child must agree.
 */
#include "content/scenes/LoaderScene.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/sprite2d/Sprite.h"
#include "toolkit/atlas/AtlasTextureLoader.h"
#include "toolkit/loader/LoaderSplash.h"

namespace content {

namespace {

using engine::AnimationCurve;
using engine::GameObject;
using engine::Vector3;

constexpr int kOverlayLayer = 5;  // "UI": only the overlay camera draws it
// Far below anything a scene camera sees.
constexpr Vector3 kOverlayPosition{0, -20000, 0};
// The overlay camera's orthographicSize of 5 is half its view height, so the view is 10 units tall
// and a shift of 12 exceeds it. The bus travels the same distance sideways.
constexpr float kCoverTravel = 12;  // more than the camera's view height

// A child left on another layer would be skipped by the culling masks of both overlay cameras.
GameObject* Child(const char* name, GameObject* parent, const Vector3& localPosition) {
    GameObject* o = GameObject::Create(name, parent->transform());
    o->SetLayer(kOverlayLayer);
    o->transform()->SetLocalPosition(localPosition);
    return o;
}

// With a null collection the Sprite component stays without a picture, so the tree and its names
// are still complete. Sprite 0 is set first to bind the collection, because the call by name
// passes none.
void AddSprite(GameObject* holder, const engine::SpriteCollectionPtr& sprites, const char* spriteName) {
    auto* sprite = holder->AddComponent<engine::Sprite>();
    if (!sprites)
        return;
    sprite->SetSprite(sprites, 0);
    sprite->SetSprite(spriteName);
}

// With the times 0.4 and 1.2 the cover drops from y 12 to 0 by 0.4, rests until 0.9 and is at -12
// by 1.2. The bus stays at x 0 until 0.5 and reaches 12 at 1.2.
engine::AnimationClipPtr OverlayClip() {
    auto clip = engine::AnimationClip::Create(LoaderScene::kClipName);
    const float in = LoaderScene::kAnimatedInTime, out = LoaderScene::kAnimatedOutTime;
    clip->wrapMode = engine::WrapMode::Once;
    // The cover slides down, stays while the scenes change, then slides on down.
    clip->SetCurve(
        "whitebackground", "localPosition.y",
        AnimationCurve::Linear({{0, kCoverTravel}, {in, 0}, {out - 0.3f, 0}, {out, -kCoverTravel}}));
    // The bus waits in the middle, then drives off to the right.
    clip->SetCurve("Sprite", "localPosition.x",
                   AnimationCurve::Linear({{0, 0}, {in + 0.1f, 0}, {out, kCoverTravel}}));
    // Falls on the very key where the cover reaches y 0, so the event marks the end of the slide
    // in.
    clip->AddEvent(in, "OnAnimatedIn");
    clip->AddEvent(out, "OnAnimatedOut");
    // A little past the last event, so that a Once clip surely reaches it.
    clip->SetLength(out + 0.05f);
    return clip;
}

}  // namespace

// The static initializer runs once, so a failed load is remembered too: the error is logged a
// single time and every later call returns null.
engine::SpriteCollectionPtr LoaderScene::Sprites() {
    static engine::SpriteCollectionPtr sprites = [] {
        auto text = engine::Resources::LoadText("binaryatlases/LoaderSprites.collection.json");
        if (!text) {
            engine::Debug::LogError("LoaderScene: binaryatlases/LoaderSprites.collection.json is missing");
            return engine::SpriteCollectionPtr{};
        }
        return engine::SpriteCollection::LoadFromJson(*text, "binaryatlases/LoaderSprites.collection.json");
    }();
    return sprites;
}

void LoaderScene::Build() {
    engine::SpriteCollectionPtr sprites = Sprites();

    GameObject* root = GameObject::Create("loader");
    root->SetLayer(kOverlayLayer);
    root->transform()->SetPosition(kOverlayPosition);
    root->AddComponent<LoaderSplash>();
    auto* animation = root->AddComponent<engine::Animation>();
    // Building the overlay must not start the slide; the clip has to be played explicitly.
    animation->playAutomatically = false;
    animation->SetClip(OverlayClip());
    auto* atlases = root->AddComponent<AtlasTextureLoader>();
    if (sprites)
        atlases->permanentCollections.push_back(sprites);

    GameObject* busCamera = Child("buscamera", root, {0, 2, -6});
    auto* busCam = busCamera->AddComponent<engine::Camera>();
    busCam->cullingMask = 1 << kOverlayLayer;
    busCam->clearFlags = engine::CameraClearFlags::Depth;
    busCamera->SetActive(false);  // the overlay switches it off too; it never draws

    GameObject* overlayCamera = Child("overlaycamera", root, {0, 0, -10});
    auto* camera = overlayCamera->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;
    camera->depth = 100;
    // Clears depth alone, so what lower cameras drew stays visible wherever the overlay does not
    // cover it.
    camera->clearFlags = engine::CameraClearFlags::Depth;
    camera->cullingMask = 1 << kOverlayLayer;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 50;

    // Starts at the height of the clip's first key, so the cover does not jump when the clip
    // begins. The clip moves this holder, while the scale sits on its child.
    GameObject* background = Child("whitebackground", root, {0, kCoverTravel, 0});
    GameObject* cover = Child("cover", background, {0, 0, 0});
    cover->transform()->SetLocalScale({140, 80, 1});  // the 16-pixel square over the whole view
    AddSprite(cover, sprites, "white");

    // At z -1 the logo is nearer to the camera at z -10 than the cover at z 0, which puts the bus
    // in front.
    GameObject* logo = Child("Sprite", root, {0, 0, -1});
    logo->transform()->SetLocalScale({3, 3, 1});
    GameObject* bus = Child("bus", logo, {0, 0, 0});
    AddSprite(bus, sprites, "bus");
}

}  // namespace content
