/*
 * Builds the logo and intro scenes entirely in code, down to the logo's pixels. AddToBuild
 * registers three scene names with their build functions. The two logo scenes share one assembly:
 * a white background camera, a logo root with its sprites and a fly-in clip, and a camera parented
 * to that root. They differ in the script added last and in whether the clip starts by itself. The
 * intro scene uses none of this.
 */
#include "content/intro/IntroScenes.h"

#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"
#include "engine/sprite2d/Sprite.h"
#include "engine/sprite2d/SpriteCollection.h"
#include "toolkit/logo/LogoScript.h"
#include "toolkit/logo/TovikLogoScript.h"

namespace content {

namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::Vector3;

// One atlas: the three pieces (a yellow bus body, two wheels) and the whole logo.
engine::SpriteCollectionPtr LogoCollection() {
    constexpr int w = 256, h = 128;
    auto texture = engine::Texture2D::Create(w, h, engine::TextureFormat::RGBA32, false);
    // Starts fully transparent, so whatever the fills leave out stays see-through around the
    // shapes. Pixels are stored row by row, (x, y) at index y * 256 + x.
    std::vector<Color32> px(static_cast<size_t>(w) * h, Color32{0, 0, 0, 0});
    // x1 and y1 are exclusive: fill(0, 8, 96, 48) paints columns 0 to 95 and rows 8 to 47. Nothing
    // is clipped, so a rectangle must stay inside the 256 x 128 atlas. Later fills overwrite
    // earlier ones.
    auto fill = [&](int x0, int y0, int x1, int y1, const Color32& c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) px[static_cast<size_t>(y) * w + x] = c;
    };
    const Color32 yellow{255, 204, 0, 255}, window{170, 225, 255, 255}, tyre{40, 40, 40, 255};
    // Pieces: body (0..96 x 0..48), wheel (96..128 x 0..32).
    fill(0, 8, 96, 48, yellow);
    fill(8, 28, 88, 42, window);
    fill(96, 0, 128, 32, tyre);
    // Whole logo (128..256): the body with its wheels.
    fill(144, 24, 240, 64, yellow);
    // Body and window are the piece's own rectangles moved by (144, 16), so the window's 8..88
    // becomes 152..232.
    fill(152, 44, 232, 58, window);
    fill(156, 8, 188, 40, tyre);
    fill(200, 8, 232, 40, tyre);
    texture->SetPixels32(px);
    texture->Apply(false);
    auto collection = engine::SpriteCollection::Create("TovikLogo");
    collection->pixelsPerUnit = 32;
    collection->AddAtlas(w, h);
    collection->SetTexture(0, texture);
    // Rects are x, y, width and height, in contrast to fill's corners. At 32 pixels per unit the
    // body is 96 / 32 = 3 units wide and 40 / 32 = 1.25 high, and a wheel is 1 x 1.
    collection->AddSprite("body", 0, engine::Rect{0, 8, 96, 40});
    collection->AddSprite("wheel", 0, engine::Rect{96, 0, 32, 32});
    collection->AddSprite("whole", 0, engine::Rect{128, 0, 128, 72});
    return collection;
}

engine::Sprite* SpriteChild(const char* name, engine::Transform* parent, const engine::SpriteCollectionPtr& c,
                            const char* spriteName, const Vector3& at) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    auto* sprite = o->AddComponent<engine::Sprite>();
    sprite->SetSprite(c, c->GetSpriteIdByName(spriteName));
    return sprite;
}

// The logo stands far from the scenes it fades over, so that only its camera sees it.
constexpr Vector3 kLogoOrigin{0, -20000, 0};

// A child of the logo, so that it goes on showing the logo over the next scene.
void LogoCamera(GameObject* logo) {
    GameObject* o = GameObject::Create("LogoCamera", logo->transform());
    o->transform()->SetPosition(kLogoOrigin + Vector3(0, 0, -10));
    auto* camera = o->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 3;
    camera->depth = 80;
    // Clears depth only, so the picture already drawn by cameras of lower depth stays visible
    // around the logo.
    camera->clearFlags = engine::CameraClearFlags::Depth;
}

// The pieces fly in from the sides and meet where the whole logo stands.
GameObject* LogoObject(const char* name) {
    auto collection = LogoCollection();
    GameObject* root = GameObject::Create(name);
    root->transform()->SetPosition(kLogoOrigin);
    SpriteChild("Body", root->transform(), collection, "body", {0, 0.4f, 0});
    SpriteChild("WheelFront", root->transform(), collection, "wheel", {-1.0f, -0.5f, 0});
    SpriteChild("WheelBack", root->transform(), collection, "wheel", {0.4f, -0.5f, 0});
    engine::Sprite* whole =
        SpriteChild("LogoComplete", root->transform(), collection, "whole", {-0.25f, 0.2f, 0});
    whole->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    auto clip = engine::AnimationClip::Create("LogoIn");
    const float t = IntroScenes::kClipLength;
    // The curves find the children by name, so these strings must match the SpriteChild names
    // above. Each ends on the value its child was placed at, so the clip stops exactly in the rest
    // position. The body goes from x = -6 to -0.25 and is at -3.125 after 0.75 of the 1.5 seconds.
    clip->SetCurve("Body", "localPosition.x", engine::AnimationCurve::Linear(0, -6, t, -0.25f));
    clip->SetCurve("WheelFront", "localPosition.y", engine::AnimationCurve::Linear(0, -5, t, -0.5f));
    clip->SetCurve("WheelBack", "localPosition.x", engine::AnimationCurve::Linear(0, 6, t, 0.4f));
    clip->SetLength(t);
    clip->wrapMode = engine::WrapMode::Once;
    auto* animation = root->AddComponent<engine::Animation>();
    animation->SetClip(clip);
    // Off for both logos at first; BuildLogo turns it on again.
    animation->playAutomatically = false;
    return root;
}

// A white page behind the logo; it goes with the logo's scene.
void LogoBackground() {
    GameObject* o = GameObject::Create("LogoBackgroundCamera");
    o->transform()->SetPosition(kLogoOrigin + Vector3(0, 0, -10));
    auto* camera = o->AddComponent<engine::Camera>();
    camera->depth = -1;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(1, 1, 1, 1);
    // Draws no objects at all: this camera is there for its white clear, and its depth of -1 puts
    // it before the logo camera at 80.
    camera->cullingMask = 0;
}

}  // namespace

void IntroScenes::AddToBuild() {
    engine::SceneManager::AddToBuild(kTovikLogoName, &IntroScenes::BuildTovikLogo);
    engine::SceneManager::AddToBuild(kLogoName, &IntroScenes::BuildLogo);
    engine::SceneManager::AddToBuild(kIntroName, &IntroScenes::BuildIntro);
}

void IntroScenes::BuildTovikLogo() {
    LogoBackground();
    GameObject* logo = LogoObject("TovikLogo");
    LogoCamera(logo);
    logo->AddComponent<TovikLogoScript>();
}

void IntroScenes::BuildLogo() {
    LogoBackground();
    GameObject* logo = LogoObject("Logo");
    LogoCamera(logo);
    logo->GetComponent<engine::Animation>()->playAutomatically = true;
    logo->AddComponent<LogoScript>();
}

void IntroScenes::BuildIntro() {
    GameObject* o = GameObject::Create("IntroCamera");
    o->SetTag("MainCamera");
    o->transform()->SetPosition({0, 3, -8});
    o->transform()->LookAt({0, 0.5f, 0});
    auto* camera = o->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.55f, 0.78f, 0.96f);
    o->AddComponent<engine::AudioListener>();
    GameObject* ground =
        engine::CreatePrimitive(engine::PrimitiveType::Plane, Color(0.4f, 0.7f, 0.35f), "Ground");
    ground->transform()->SetPosition({0, 0, 0});
    GameObject* bus =
        engine::CreatePrimitive(engine::PrimitiveType::Cube, Color(1.0f, 0.8f, 0.0f), "IntroBus");
    // Half the height of 1.5, so that the box stands on the ground at y = 0.
    bus->transform()->SetPosition({0, 0.75f, 0});
    bus->transform()->SetLocalScale({3, 1.5f, 1.4f});
}

}  // namespace content
