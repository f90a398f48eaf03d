/*
 * Assembles the start-up screen in layers: a white page, the intro video over it and two logos on
 * an overlay canvas. The logo pictures are painted pixel by pixel at run time, whereas the video
 * clips are only a name and a path. Build creates the visible objects first, then passes pointers
 * to them into the logo, video and player components, and adds the starter after all of these.
 */
#include "content/starter/StarterScene.h"

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "framework/starter/TovStarter.h"
#include "platform/video/VideoPlayer.h"

#ifndef BUSGAME_INTRO_CLIP_DIR
// Fallback folder fixed at build time; the environment variable of the same name takes precedence
// when the program runs.
#define BUSGAME_INTRO_CLIP_DIR ""
#endif

namespace content {

namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using namespace Tov::Starter2;

// Cameras draw in rising depth, so the video's value must stay above the background's for its
// picture to cover the white page.
constexpr int kBackgroundDepth = 90;
constexpr int kVideoDepth = 91;

// The studio's logo drawn in code: a yellow bus with windows and wheels on a round sky.
engine::Texture2DPtr LogoTexture(const Color32& sky) {
    // Each pixel is painted in layers, a later put replacing an earlier one: ground or sky, then
    // body, windows and wheels. Rows count upwards, so the road is y below 70 and the body spans y
    // 80 to 169. Reordering the steps would hide the windows or the wheels behind the body.
    constexpr int w = 256, h = 256;
    auto texture = engine::Texture2D::Create(w, h, engine::TextureFormat::RGBA32, false);
    std::vector<Color32> px(static_cast<size_t>(w) * h, Color32{0, 0, 0, 0});
    auto put = [&](int x, int y, const Color32& c) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            px[static_cast<size_t>(y) * w + x] = c;
    };
    // Compares squared distances, which keeps the test in whole numbers; the edge itself counts as
    // inside.
    auto inCircle = [](int x, int y, int cx, int cy, int r) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    const Color32 yellow{255, 204, 0, 255}, window{170, 225, 255, 255}, tyre{40, 40, 40, 255},
        road{90, 90, 90, 255};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixels outside the disc keep their initial alpha of 0, which makes the logo round.
            // Radius 124 about 128 reaches from 4 to 252 both ways, so the disc never touches the
            // texture's border.
            if (!inCircle(x, y, 128, 128, 124))
                continue;
            put(x, y, y < 70 ? road : sky);
            if (x >= 40 && x < 216 && y >= 80 && y < 170)
                put(x, y, yellow);
            const bool windowRow = y >= 125 && y < 158;
            if (windowRow && ((x >= 52 && x < 86) || (x >= 96 && x < 130) || (x >= 140 && x < 174) ||
                              (x >= 184 && x < 208)))
                put(x, y, window);
            // A wheel is a disc of radius 20 with a hub of radius 8 in the window colour. For the
            // wheel at (80, 80), pixel (80, 95) is 15 away and becomes tyre, while (80, 85) is 5
            // away and becomes hub. The wheels reach down to y 60, so they stand on the road.
            if (inCircle(x, y, 80, 80, 20) || inCircle(x, y, 176, 80, 20))
                put(x, y, inCircle(x, y, 80, 80, 8) || inCircle(x, y, 176, 80, 8) ? window : tyre);
        }
    texture->SetPixels32(px);
    texture->Apply(false);
    return texture;
}

engine::Image* FullScreenImage(const char* name, engine::Transform* parent, const Color& color) {
    auto* image = engine::UIBuilder::Stretched(name, parent)->gameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

// Returns the fader rather than the image, because the logo component holds faders; the fader gets
// its image through the pointer set here.
TovStarterFader* LogoFader(const char* name, engine::Transform* canvas, const Color32& sky) {
    engine::RectTransform* rect = engine::UIBuilder::Rect(name, canvas, {0, 0}, {360, 360});
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->sprite = engine::UISprite::Create(LogoTexture(sky));
    // Keeps the logo from catching pointer hits meant for something beneath it.
    image->raycastTarget = false;
    auto* fader = rect->gameObject()->AddComponent<TovStarterFader>();
    fader->image = image;
    return fader;
}

// The path is not checked here, so a missing file goes unnoticed while the scene is built.
platform::VideoClipPtr Clip(const std::string& language) {
    return std::make_shared<platform::VideoClip>(
        platform::VideoClip{"intro_" + language, StarterScene::IntroClipPath(language)});
}

}  // namespace

// An unset or empty environment variable falls back to the compiled-in folder; testing the pointer
// first keeps a null from being read. With the folder "/clips", "english" gives
// "/clips/intro_english.mp4". The language goes into the name unchanged, so its spelling must
// match the file's.
std::string StarterScene::IntroClipPath(const std::string& language) {
    const char* dir = std::getenv("BUSGAME_INTRO_CLIP_DIR");
    const std::string folder = dir && *dir ? dir : BUSGAME_INTRO_CLIP_DIR;
    return folder + "/intro_" + language + ".mp4";
}

void StarterScene::Build() {
    // The event system outlives this scene: the starter makes it persistent.
    GameObject* eventSystemObject = GameObject::Create("EventSystem");
    auto* eventSystem = eventSystemObject->AddComponent<engine::EventSystem>();

    // Background: a white page over every camera of the next scene until the release.
    GameObject* backgroundCameraObject = GameObject::Create("StarterBackgroundCamera");
    auto* backgroundCamera = backgroundCameraObject->AddComponent<engine::Camera>();
    backgroundCamera->depth = kBackgroundDepth;
    // The colour left by lower cameras is kept, so the next scene can show through while the page
    // fades.
    backgroundCamera->clearFlags = engine::CameraClearFlags::Depth;
    // This camera draws no scene objects; it exists to give the canvas attached to it a place in
    // the depth order.
    backgroundCamera->cullingMask = 0;
    GameObject* backgroundCanvas = GameObject::Create("StarterBackground");
    backgroundCanvas->AddComponent<engine::RectTransform>();
    auto* canvas = backgroundCanvas->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = backgroundCamera;
    backgroundCanvas->AddComponent<engine::CanvasScaler>();
    engine::Image* background = FullScreenImage("Background", backgroundCanvas->transform(), Color::white());
    auto* backgroundFader = background->gameObject()->AddComponent<TovStarterFader>();
    backgroundFader->image = background;

    // Video: a quad filling a 16:9 orthographic camera, drawn over the background.
    GameObject* videoCameraObject = GameObject::Create("VideoCamera");
    // Far from the origin, at the same height as the screen quad; the two must be moved together.
    videoCameraObject->transform()->SetPosition({0, 20000, -10});
    auto* videoCamera = videoCameraObject->AddComponent<engine::Camera>();
    videoCamera->depth = kVideoDepth;
    videoCamera->orthographic = true;
    // Half the view height, so the view is 9 units tall, exactly like the 16 by 9 quad. On a
    // screen wider than 16:9 the black clear colour fills the sides.
    videoCamera->orthographicSize = 4.5f;
    videoCamera->clearFlags = engine::CameraClearFlags::SolidColor;
    videoCamera->backgroundColor = Color(0, 0, 0, 1);
    videoCamera->cullingMask = 1 << kVideoLayer;
    videoCamera->nearClipPlane = 0.1f;
    videoCamera->farClipPlane = 50;
    GameObject* screen = engine::CreatePrimitive(engine::PrimitiveType::Quad,
                                                 engine::Material::Create("Unlit/Texture"), "VideoScreen");
    // Needed for the picture to appear, since the video camera's mask admits this layer alone.
    screen->SetLayer(kVideoLayer);
    screen->transform()->SetPosition({0, 20000, 0});
    screen->transform()->SetLocalScale({16, 9, 1});
    GameObject* videoObject = GameObject::Create("VideoPlayer");
    auto* videoPlayer = videoObject->AddComponent<platform::VideoPlayer>();
    // The player is given the quad's renderer as its target, which links the video object to the
    // screen in front of the video camera.
    videoPlayer->targetMaterialRenderer = screen->GetComponent<engine::MeshRenderer>();
    auto* videoAudio = videoObject->AddComponent<engine::AudioSource>();
    videoAudio->playOnAwake = false;

    // Logos, over everything.
    GameObject* logoCanvas = engine::UIBuilder::OverlayCanvas("StarterLogoCanvas", 100);
    // Both logos occupy the same rectangle and differ in their sky, blue for English and red for
    // Chinese.
    TovStarterFader* english = LogoFader("LogoEnglish", logoCanvas->transform(), Color32{86, 180, 240, 255});
    TovStarterFader* chinese = LogoFader("LogoChinese", logoCanvas->transform(), Color32{240, 96, 80, 255});

    GameObject* root = GameObject::Create("TovStarter");
    auto* listener = root->AddComponent<engine::AudioListener>();
    GameObject* stepsObject = GameObject::Create("PlatformSteps", root->transform());
    auto* platformSteps = stepsObject->AddComponent<TovStarterBuildPlatformSteps>();
    platformSteps->googleOBBDownloadHandler = stepsObject->AddComponent<GoogleOBBHandler>();
    GameObject* playerObject = GameObject::Create("Player", root->transform());
    auto* player = playerObject->AddComponent<TovStarterPlayer>();
    auto* logo = playerObject->AddComponent<TovStarterLogo>();
    logo->faderEnglish = english;
    logo->faderChinese = chinese;
    auto* video = playerObject->AddComponent<TovStarterVideo>();
    video->videoCamera = videoCamera;
    video->videoPlayer = videoPlayer;
    // Clips for both languages are prepared, which leaves the choice between them to run time.
    video->videoClipEnglish = Clip("english");
    video->videoClipChinese = Clip("chinese");
    player->logo = logo;
    player->video = video;

    // Last, so that every reference above is set when its Awake runs.
    auto* starter = root->AddComponent<TovStarter>();
    starter->eventSystem = eventSystem;
    starter->audioListener = listener;
    starter->player = player;
    starter->backgroundFader = backgroundFader;
    starter->buildPlatformSteps = platformSteps;
}

}  // namespace content
