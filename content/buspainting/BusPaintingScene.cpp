/*
 * Builds the bus-painting scene wholly in code: pixel buffers become textures, and primitives with
 * components become the wall, poster, pots, bus and effects. MakePoster and MakeLineup both draw
 * the outline through DrawLineup, so the overlay fits the source picture. Build makes one poster
 * texture and shares it between the line-drawing front end, the canvas and the body of the 3D bus.
 * Object names are part of the wiring, because the animation clips find their targets by path.
 */
#include "content/buspainting/BusPaintingScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/scenery/BusFaceBuilder.h"
#include "content/scenes/SceneParts.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Primitives.h"
#include "minigames/buspainting/ColorPot.h"
#include "minigames/buspainting/DragRotateBus.h"
#include "minigames/buspainting/EndPaintingButton.h"
#include "minigames/buspainting/Minigame6Main.h"
#include "minigames/buspainting/PaintingCanvas.h"
#include "minigames/buspainting/PosterAnimationHandler.h"
#include "minigames/buspainting/PosterMagnet.h"
#include "minigames/buspainting/PosterTearingArea.h"
#include "minigames/buspainting/PotsManager.h"
#include "minigames/painting/LineDrawing.h"
#include "minigames/painting/NativeTextureDrawer.h"
#include "minigames/painting/Painting3D.h"
#include "toolkit/drag/Drag.h"
#include "toolkit/input/InputDetectorBehaviour.h"

namespace content {

namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;

// The source sits on a child node of its own and stays silent at the start, because playOnAwake is
// off; the clip waits until something plays it.
engine::AudioSource* Sound(const std::string& name, Transform* parent, engine::AudioClipPtr clip) {
    GameObject* o = Node(name, parent, Vector3(0));
    auto* s = o->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->SetClip(std::move(clip));
    return s;
}

// Fills columns x0 to x1 - 1 and rows y0 to y1 - 1. Columns are clipped to the picture's width and
// negative starts to 0, but the height is not passed in, so y1 must not exceed it. A window from
// (48, 140) to (110, 206) writes columns 48 to 109 and rows 140 to 205.
void Fill(std::vector<Color32>& px, int w, int x0, int y0, int x1, int y1, Color32 c) {
    for (int y = std::max(0, y0); y < y1; ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) px[static_cast<size_t>(y) * w + x] = c;
}

// Compares squared distances, so no root is taken, and counts the rim as inside: radius 34 gives a
// disc 69 texels across. It is clipped on all four sides.
void Disc(std::vector<Color32>& px, int w, int h, int cx, int cy, int r, Color32 c) {
    for (int y = std::max(0, cy - r); y < std::min(h, cy + r + 1); ++y)
        for (int x = std::max(0, cx - r); x < std::min(w, cx + r + 1); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                px[static_cast<size_t>(y) * w + x] = c;
}

// The bars lie inside the rectangle, so a thicker frame eats into the middle and never grows
// outwards. A window 62 wide with t = 4 keeps an opening of 54. The corners are written twice with
// the same colour.
void Frame(std::vector<Color32>& px, int w, int x0, int y0, int x1, int y1, int t, Color32 c) {
    Fill(px, w, x0, y0, x1, y0 + t, c);
    Fill(px, w, x0, y1 - t, x1, y1, c);
    Fill(px, w, x0, y0, x0 + t, y1, c);
    Fill(px, w, x1 - t, y0, x1, y1, c);
}

// Where the body, windows and wheels lie on the poster (texels, bottom-left origin).
constexpr int kBodyX0 = 24, kBodyY0 = 48, kBodyX1 = 488, kBodyY1 = 224;

// Touches only the texels of the strokes and the wheels and leaves the rest as found, so one
// routine serves both the opaque poster and the transparent overlay. The wheels come last because
// the body's lower border runs through them and has to disappear behind them.
void DrawLineup(std::vector<Color32>& px, int w, int h, Color32 line) {
    Frame(px, w, kBodyX0, kBodyY0, kBodyX1, kBodyY1, 5, line);
    // Windows 62 wide at steps of 78 leave gaps of 16. The last one starts at 360 and ends at 422,
    // just short of the door at 430.
    for (int i = 0; i < 5; ++i) {
        const int x0 = 48 + i * 78;
        Frame(px, w, x0, 140, x0 + 62, 206, 4, line);
    }
    Frame(px, w, 430, 60, 476, 206, 4, line);  // the door
    // The dark tyre goes first and the grey hub second; the other way round the tyre would cover
    // the hub.
    for (int cx : {110, 400}) {
        Disc(px, w, h, cx, 48, 34, line);
        Disc(px, w, h, cx, 48, 16, Color32{200, 200, 200, 255});
    }
}

// Unlit, so the picture keeps its own colours whatever lights the scene has. The texture may be
// null, as it is when the poster's quad is created.
engine::MaterialPtr Textured(engine::Texture2DPtr texture) {
    auto m = engine::Material::Create("Unlit/Texture");
    m->SetMainTexture(std::move(texture));
    return m;
}

// Adds the detector only; each caller gives the object its collider. Returning the object lets a
// caller chain on, as the tearing corner does to reach its detector.
GameObject* Touchable(GameObject* o) {
    o->AddComponent<InputDetectorBehaviour>();
    return o;
}

// Makes a clip with a single curve that runs in straight lines between (time, value) keys. The
// path starts at the object holding the Animation, and an empty path means that object itself.
engine::AnimationClipPtr Clip(const std::string& name, const std::string& path, const std::string& property,
                              std::vector<std::pair<float, float>> keys, engine::WrapMode wrap) {
    auto clip = engine::AnimationClip::Create(name);
    clip->SetCurve(path, property, engine::AnimationCurve::Linear(keys));
    clip->wrapMode = wrap;
    return clip;
}

}  // namespace

// Paints in layers: paper, white body, tinted panes and door, and the outline on top, where it
// covers the edges of the fills. The window and door rectangles are written out again in
// DrawLineup, so a change to one place needs the same change in the other.
engine::Texture2DPtr BusPaintingScene::MakePoster() {
    const int w = kPosterWidth, h = kPosterHeight;
    std::vector<Color32> px(static_cast<size_t>(w) * h, Color32{250, 246, 232, 255});
    Fill(px, w, kBodyX0, kBodyY0, kBodyX1, kBodyY1, Color32{255, 255, 255, 255});
    // The 110 is 48 + 62, the first window's right edge. For i = 1 the pane runs from 126 to 188,
    // just where DrawLineup puts its frame.
    for (int i = 0; i < 5; ++i) Fill(px, w, 48 + i * 78, 140, 110 + i * 78, 206, Color32{190, 225, 250, 255});
    Fill(px, w, 430, 60, 476, 206, Color32{225, 225, 225, 255});
    DrawLineup(px, w, h, Color32{60, 60, 70, 255});
    auto t = engine::Texture2D::Create(w, h, engine::TextureFormat::RGBA32, false);
    t->SetName("BusPoster");
    t->SetPixels32(px);
    t->Apply(false);
    return t;
}

// Starts from fully transparent texels instead of paper, so only the outline and wheels are opaque
// and whatever lies beneath shows through elsewhere. The size must stay that of MakePoster for the
// two to match texel for texel.
engine::Texture2DPtr BusPaintingScene::MakeLineup() {
    const int w = kPosterWidth, h = kPosterHeight;
    std::vector<Color32> px(static_cast<size_t>(w) * h, Color32{0, 0, 0, 0});
    DrawLineup(px, w, h, Color32{60, 60, 70, 255});
    auto t = engine::Texture2D::Create(w, h, engine::TextureFormat::RGBA32, false);
    t->SetName("BusPosterLineup");
    t->SetPixels32(px);
    t->Apply(false);
    return t;
}

// Opacity follows d, the distance from the middle as a fraction of the radius. For size 24 the
// radius is 12: texel (12, 12) has d of about 0.06 and is solid, (22, 12) has about 0.88 and gets
// an alpha near 0.41, and the corner (0, 0) has about 1.36, which the max holds at 0.
engine::Texture2DPtr BusPaintingScene::MakeBrush(const Color& color, int size) {
    auto t = engine::Texture2D::Create(size, size, engine::TextureFormat::RGBA32, false);
    const float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The added half measures from the texel's centre and keeps the disc symmetric: at
            // size 24, columns 0 and 23 are both 11.5 from the middle.
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
            // Solid inside, a soft rim, transparent corners.
            const float a = d < 0.7f ? 1.0f : std::max(0.0f, 1.0f - (d - 0.7f) / 0.3f);
            t->SetPixel(x, y, Color(color.r, color.g, color.b, a));
        }
    t->Apply(false);
    return t;
}

// Creates each parent before its children. The root is not moved here, so positions given directly
// under it read as world positions.
void BusPaintingScene::Build() {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    auto* camera = camObj->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.62f, 0.8f, 0.95f);
    // Clears one bit, so the camera draws all layers except layer 5.
    camera->cullingMask = ~(1 << 5);
    // The camera looks along +Z from -10, so a smaller z is nearer to the viewer: wall at 1,
    // poster at 0, pots at -0.6.
    camObj->transform()->SetPosition(Vector3(0, 0, -10));
    camObj->AddComponent<engine::AudioListener>();

    GameObject* root = GameObject::Create("Minigame6");
    Transform* rt = root->transform();
    Part(PrimitiveType::Quad, Color(0.85f, 0.75f, 0.6f), "Wall", rt, Vector3(0, 0, 1), Vector3(30, 20, 1));
    Part(PrimitiveType::Cube, Color(0.6f, 0.45f, 0.3f), "Table", rt, Vector3(-2.5f, -3.4f, 0.2f),
         Vector3(11, 0.4f, 2));

    // The poster under its tear-off animation.
    GameObject* animObj = Node("PosterAnimation", rt, Vector3(0));
    auto* anim = animObj->AddComponent<engine::Animation>();
    // Off, or the poster could start moving before anyone has torn it.
    anim->playAutomatically = false;
    const float posterY = 1.3f;
    // The path must equal the poster's object name letter for letter, spelling included. The keys
    // are absolute local heights: the poster rises from 1.3 to 1.7 in 0.2 s and then drops to -9.7
    // by 0.9 s.
    anim->AddClip(Clip("tear", "3D_customization_backgroud", "localPosition.y",
                       {{0.0f, posterY}, {0.2f, posterY + 0.4f}, {0.9f, posterY - 11.0f}},
                       engine::WrapMode::Once));
    // Pulses the corner's width between 0.7 and 0.85. The first and last keys equal the width it
    // is built with, so neither the start nor the loop makes it jump.
    anim->AddClip(Clip("tear_idle", "TearingArea", "localScale.x",
                       {{0.0f, 0.7f}, {0.5f, 0.85f}, {1.0f, 0.7f}}, engine::WrapMode::Loop));
    auto* handler = animObj->AddComponent<PosterAnimationHandler>();
    (void)handler;

    GameObject* poster =
        engine::CreatePrimitive(PrimitiveType::Quad, Textured(nullptr), "3D_customization_backgroud");
    poster->transform()->SetParent(animObj->transform(), false);
    poster->transform()->SetLocalPosition(Vector3(-2.5f, posterY, 0));
    poster->transform()->SetLocalScale(Vector3(8, 4, 1));
    // Reuses the quad's own mesh, so the touch surface coincides with the visible picture.
    poster->AddComponent<engine::MeshCollider>()->SetSharedMesh(
        poster->GetComponent<engine::MeshFilter>()->sharedMesh());
    Touchable(poster);
    poster->AddComponent<NativeTextureDrawer>();
    auto* painting = poster->AddComponent<Painting3D>();
    painting->drawOnEmpty = true;
    painting->modifyAlpha = true;
    painting->enableRestoring = true;
    painting->linePixelInterval = 4;
    auto* lines = poster->AddComponent<LineDrawing>();
    const engine::Texture2DPtr posterTexture = MakePoster();
    lines->texture = posterTexture;
    // The canvas draws the strokes itself; the front end only lends its source picture.
    lines->SetEnabled(false);
    auto* canvas = poster->AddComponent<PaintingCanvas>();
    canvas->origTexture = posterTexture;
    canvas->origLineup = MakeLineup();

    // The poster is 8 by 4 around (-2.5, 1.3), which puts its upper right corner at (1.5, 3.3).
    // The flap sits just inside that, at (1.3, 3.05), and slightly nearer to the camera.
    GameObject* corner =
        Part(PrimitiveType::Cube, Color(0.95f, 0.95f, 0.9f), "TearingArea", animObj->transform(),
             Vector3(1.3f, posterY + 1.75f, -0.15f), Vector3(0.7f, 0.7f, 0.1f));
    corner->transform()->SetLocalRotation(engine::Quat::Euler(0, 0, 45));
    corner->AddComponent<engine::BoxCollider>();
    // The one touch target in this scene for which detectMove is set here; the others keep the
    // detector's default.
    Touchable(corner)->GetComponent<InputDetectorBehaviour>()->detectMove = true;
    corner->AddComponent<PosterTearingArea>();
    Sound("SoundPaper", animObj->transform(), engine::AudioClip::Noise("paper", 0.4f, 0.3f, 7));

    GameObject* magnet = Part(PrimitiveType::Sphere, Color(0.85f, 0.15f, 0.15f), "PosterMagnet", rt,
                              Vector3(-6.2f, posterY + 1.7f, -0.3f), Vector3(0.5f, 0.5f, 0.5f));
    magnet->AddComponent<engine::SphereCollider>();
    Touchable(magnet);
    magnet->AddComponent<Drag>();
    magnet->AddComponent<PosterMagnet>();

    // These two nodes are empty and carry only a position. The first lies 11 units above the
    // poster's resting place, at y 12.3.
    Node("restart_position", rt, Vector3(-2.5f, posterY + 11.0f, 0));
    Node("show_point", rt, Vector3(0.8f, -0.6f, -3.5f));

    // The pots: four colours and the eraser. A pot's own +Z points up (its rise and jump).
    GameObject* potsObj = Node("Pots", rt, Vector3(0));
    potsObj->AddComponent<PotsManager>();
    struct PotInfo {
        const char* name;
        Color color;
        bool erase;
    };
    const PotInfo pots[] = {{"PotRed", Color(0.9f, 0.15f, 0.15f), false},
                            {"PotBlue", Color(0.15f, 0.35f, 0.95f), false},
                            {"PotGreen", Color(0.15f, 0.75f, 0.2f), false},
                            {"PotPurple", Color(0.6f, 0.2f, 0.8f), false},
                            {"PotEraser", Color(1.0f, 0.6f, 0.75f), true}};
    // The index sets both place and pitch: pots stand 1.4 apart from x -6 to -0.4, and their tones
    // climb from 440 to 880 in steps of 110.
    for (int i = 0; i < 5; ++i) {
        const PotInfo& info = pots[i];
        GameObject* pot = Node(info.name, potsObj->transform(), Vector3(-6.0f + 1.4f * i, -2.55f, -0.6f));
        // After this turn, z offsets of the pot's children are heights, which is why the paint and
        // the sponge are placed along z.
        pot->transform()->SetLocalRotation(engine::Quat::Euler(-90, 0, 0));
        pot->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1.1f, 1.1f, 1.3f));
        Touchable(pot);
        auto* cp = pot->AddComponent<ColorPot>();
        cp->erase = info.erase;
        // The eraser's brush is white and 32 texels wide against 24 for the colours, so each of
        // its dabs covers more.
        cp->brush = info.erase ? MakeBrush(Color::white(), 32) : MakeBrush(info.color, 24);
        GameObject* body =
            Part(PrimitiveType::Cylinder, info.erase ? Color(0.95f, 0.95f, 0.95f) : Color(0.75f, 0.75f, 0.8f),
                 "Pot", pot->transform(), Vector3(0), Vector3(0.9f, 0.45f, 0.9f));
        // Cancels the pot's own -90 degrees, so the cylinder stands upright in the world; the
        // paint disc below needs the same turn.
        body->transform()->SetLocalRotation(engine::Quat::Euler(90, 0, 0));
        GameObject* paint = Part(PrimitiveType::Cylinder, info.color, "Paint", pot->transform(),
                                 Vector3(0, 0, 0.47f), Vector3(0.8f, 0.03f, 0.8f));
        paint->transform()->SetLocalRotation(engine::Quat::Euler(90, 0, 0));
        if (info.erase)
            Part(PrimitiveType::Cube, Color(0.95f, 0.5f, 0.65f), "Sponge", pot->transform(),
                 Vector3(0, 0, 0.6f), Vector3(0.6f, 0.35f, 0.3f));
        Sound("PotSound", pot->transform(), engine::AudioClip::Tone("pot", 440.0f + 110.0f * i, 0.15f, 0.3f));
    }

    // The end button slides in from the left edge.
    GameObject* end = Part(PrimitiveType::Cube, Color(0.2f, 0.8f, 0.3f), "EndButton", rt,
                           Vector3(-8.4f, -4.5f, -0.8f), Vector3(1.2f, 1.2f, 0.3f));
    // The tick is two slanted bars. In the button's scaled space its front face lies at z -0.5,
    // and these reach from -0.7 to -0.5, so they stand out from it.
    Part(PrimitiveType::Cube, Color::white(), "CheckShort", end->transform(), Vector3(-0.18f, -0.05f, -0.6f),
         Vector3(0.12f, 0.35f, 0.2f))
        ->transform()
        ->SetLocalRotation(engine::Quat::Euler(0, 0, 40));
    Part(PrimitiveType::Cube, Color::white(), "CheckLong", end->transform(), Vector3(0.1f, 0.05f, -0.6f),
         Vector3(0.12f, 0.6f, 0.2f))
        ->transform()
        ->SetLocalRotation(engine::Quat::Euler(0, 0, -35));
    // Off until the poster has been painted on.
    end->AddComponent<engine::BoxCollider>()->SetEnabled(false);
    Touchable(end);
    auto* endAnim = end->AddComponent<engine::Animation>();
    endAnim->playAutomatically = false;
    // The empty path turns the button itself. The swing is over at 0.3 s and the last two keys
    // hold 0 until 0.8 s, which gives half a second of rest between shakes.
    endAnim->SetClip(Clip("shake", "", "localEulerAngles.z",
                          {{0, 0}, {0.1f, 12}, {0.2f, -12}, {0.3f, 0}, {0.8f, 0}}, engine::WrapMode::Loop));
    end->AddComponent<EndPaintingButton>();

    // The 3D bus the picture goes on; the finger spins it.
    GameObject* bus = Node("3D_ani_bus", rt, Vector3(4.8f, -0.6f, -1.0f));
    bus->transform()->SetLocalRotation(engine::Quat::Euler(0, 155, 0));
    // A sphere presents the same target however far the bus has been turned.
    bus->AddComponent<engine::SphereCollider>()->SetRadius(1.6f);
    Touchable(bus);
    bus->AddComponent<DragRotateBus>();
    Part(PrimitiveType::Cube, Color::white(), "3D_bus_outside", bus->transform(), Vector3(0, 0.9f, 0),
         Vector3(3.2f, 1.5f, 1.3f))
        ->GetComponent<engine::MeshRenderer>()
        ->SetSharedMaterial(Textured(posterTexture));
    for (float x : {-1.0f, 1.0f})
        for (float z : {-0.6f, 0.6f}) {
            GameObject* wheel = Part(PrimitiveType::Cylinder, Color(0.12f, 0.12f, 0.12f), "Wheel",
                                     bus->transform(), Vector3(x, 0.15f, z), Vector3(0.55f, 0.1f, 0.55f));
            // Lays the wheel's axis along the bus's z, across the body.
            wheel->transform()->SetLocalRotation(engine::Quat::Euler(90, 0, 0));
        }
    // The body is 3.2 long and ends at x 1.6, so at 1.62 the face stands just clear of it instead
    // of sinking in.
    BusFaceLayout face;
    face.position = Vector3(1.62f, 1.05f, 0);
    face.eyeSpacing = 0.3f;
    face.eyeSize = 0.25f;
    face.mouthDrop = 0.45f;
    BusFaceParts faceParts = BuildBusFace(bus->transform(), face);
    faceParts.root->transform()->SetLocalRotation(engine::Quat::Euler(0, 90, 0));

    // The finale.
    GameObject* fx = Node("FX", rt, Vector3(0.5f, 4.5f, -3.0f));
    const Color confetti[] = {Color(1, 0.3f, 0.3f), Color(1, 0.9f, 0.2f), Color(0.3f, 0.6f, 1)};
    // Emitters stand at x -2, 0 and 2 beside the FX node and wait to be played. At 30 particles a
    // second living 1.5 s, each one levels off at about 45.
    for (int i = 0; i < 3; ++i) {
        GameObject* o =
            Node("Confetti" + std::to_string(i), fx->transform(), Vector3(-2.0f + 2.0f * i, 0, 0));
        auto* ps = o->AddComponent<engine::ParticleSystem>();
        ps->playOnAwake = false;
        ps->startColor = confetti[i];
        ps->emissionRate = 30;
        ps->startLifetime = engine::MinMaxFloat(1.5f);
        ps->startSpeed = engine::MinMaxFloat(2.0f);
        ps->startSize = engine::MinMaxFloat(0.2f);
        auto m = engine::Material::Create("Particles/Alpha Blended");
        m->SetColor(confetti[i]);
        o->AddComponent<engine::ParticleSystemRenderer>()->SetSharedMaterial(m);
    }
    Sound("SoundApplaud", rt, engine::AudioClip::Noise("applause", 1.5f, 0.25f, 3));
    Sound("SoundBoom", rt, engine::AudioClip::Tone("boom", 70.0f, 0.5f, 0.6f));
    Sound("SoundBusAlive", rt, engine::AudioClip::Chord("alive", {523.0f, 659.0f, 784.0f}, 0.6f));

    // Goes on the root, the ancestor of everything here but the camera, once all the objects
    // beneath it exist.
    root->AddComponent<Minigame6Main>();
}

}  // namespace content
