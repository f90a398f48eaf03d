/*
 * Assembles two kinds of stop sign from primitives and hands back the component that runs each
 * one. Both builders follow the same path: create a root object, hang the visible parts on a named
 * child, make a grow clip and a shrink clip that address that child by name, then fill in the sign
 * component's fields. The overlay sign adds a trigger box, a light, two sounds and a picture cut
 * from one texture drawn here pixel by pixel. Nothing is started here: clips and sounds are left
 * idle, ready on the component.
 */
#include "content/passengers/StopSignBuilder.h"

#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/situations/NewBusStopSign.h"
#include "game/situations/NormalStopSign.h"
#include "toolkit/input/InputDetectorBehaviour.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;
using Type = StopSituation::SituationType;

namespace {

std::shared_ptr<engine::AnimationClip> ScaleClip(const std::string& name, const std::string& path, float from,
                                                 float to, float seconds) {
    auto clip = engine::AnimationClip::Create(name);
    for (const char* axis : {"localScale.x", "localScale.y", "localScale.z"})
        clip->SetCurve(path, axis,
                       engine::AnimationCurve::Linear(
                           {{0, from}, {seconds * 0.7f, to * 1.15f + from * -0.15f}, {seconds, to}}));
    // Holds the last key once the clip has run out, so the sign keeps its final size instead of
    // jumping back.
    clip->wrapMode = engine::WrapMode::ClampForever;
    return clip;
}

// The position and scale are local to `parent`, so they are set after the parenting. The layer is
// given to each part by itself.
GameObject* Part(PrimitiveType type, const engine::MaterialPtr& m, const std::string& name, Transform* parent,
                 const Vector3& at, const Vector3& size, int layer) {
    GameObject* g = engine::CreatePrimitive(type, m, name);
    g->transform()->SetParent(parent, false);
    g->transform()->SetLocalPosition(at);
    g->transform()->SetLocalScale(size);
    g->SetLayer(layer);
    return g;
}

// Makes a fresh material per call, so that recolouring one part leaves the others alone.
engine::MaterialPtr Unlit(const Color& c) {
    auto m = engine::Material::Create("Unlit/Color");
    m->SetColor(c);
    return m;
}

// Four pictures in the quarters of one texture: a bus at a stop (bottom left), a fuel
// pump (bottom right), washing bubbles (top left) and paint stripes (top right).
std::shared_ptr<engine::Texture2D> SignPictures() {
    // Each picture is 32 by 32 pixels. Later calls paint over earlier ones, so a quarter's
    // background has to come before its shapes.
    const int n = 64, h = n / 2;
    auto tex = engine::Texture2D::Create(n, n);
    auto fill = [&](int x0, int y0, const Color& c) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < h; ++x) tex->SetPixel(x0 + x, y0 + y, c);
    };
    // The far edges x1 and y1 are left out: rect(5, 10, 27, 22) covers x 5 to 26 and y 10 to 21.
    // Coordinates are for the whole texture, hence the added h in the other quarters.
    auto rect = [&](int x0, int y0, int x1, int y1, const Color& c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) tex->SetPixel(x, y, c);
    };
    auto disc = [&](int cx, int cy, int r, const Color& c) {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    tex->SetPixel(x, y, c);
    };
    const Color white(1, 1, 1, 1), yellow(1.0f, 0.85f, 0.1f, 1), black(0.1f, 0.1f, 0.1f, 1);
    fill(0, 0, Color(0.1f, 0.6f, 0.2f, 1));  // bus stop
    rect(5, 10, 27, 22, yellow);
    disc(10, 9, 3, black);
    disc(22, 9, 3, black);
    rect(8, 16, 24, 20, Color(0.45f, 0.7f, 0.95f, 1));
    fill(h, 0, Color(0.9f, 0.15f, 0.1f, 1));  // fuel
    rect(h + 10, 5, h + 21, 26, white);
    rect(h + 21, 18, h + 26, 21, white);
    // The pump's window is the background red painted again over the white body; change both reds
    // together.
    rect(h + 12, 19, h + 19, 24, Color(0.9f, 0.15f, 0.1f, 1));
    fill(0, h, Color(0.2f, 0.5f, 0.95f, 1));  // washing
    disc(10, h + 12, 5, white);
    disc(20, h + 20, 6, white);
    disc(22, h + 8, 3, white);
    fill(h, h, white);  // painting
    const Color stripes[] = {
        {0.9f, 0.1f, 0.1f, 1}, {1, 0.8f, 0.1f, 1}, {0.2f, 0.7f, 0.2f, 1}, {0.2f, 0.4f, 0.9f, 1}};
    // Stripes are 5 pixels wide with a gap of 1: the first covers x 36 to 40, the last x 54 to 58,
    // so all four stay inside the 32 to 63 quarter.
    for (int i = 0; i < 4; ++i) rect(h + 4 + 6 * i, h + 4, h + 9 + 6 * i, h + 28, stripes[i]);
    tex->Apply();
    return tex;
}

// The source gets a child object of its own, named so that it can be found again under `parent`.
engine::AudioSource* Sound(Transform* parent, const char* name, engine::AudioClipPtr clip) {
    GameObject* g = GameObject::Create(name, parent);
    auto* s = g->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->SetClip(std::move(clip));
    return s;
}

}  // namespace

NewBusStopSign* BuildNewBusStopSign(engine::Camera* guiCamera) {
    // An unknown layer name gives a negative number, which is raised to layer 0 so that SetLayer
    // gets a valid index.
    const int layer = std::max(engine::LayerMask::NameToLayer("DrivingTouchables"), 0);
    GameObject* root = GameObject::Create("NewBusStopSign", guiCamera ? guiCamera->transform() : nullptr);
    root->SetLayer(layer);
    root->transform()->SetLocalPosition({0, 3.3f, 5.0f});
    // The box sits on the root, not on the board, so the clips that scale the board leave the
    // touch area at its full size. It matches the frame's 2.2 by 1.6.
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->SetSize({2.2f, 1.6f, 0.2f});
    box->SetIsTrigger(true);
    root->AddComponent<InputDetectorBehaviour>();
    // The clips find this child by the name "Board"; rename it here and in both ScaleClip calls
    // together.
    GameObject* board = GameObject::Create("Board", root->transform());
    board->SetLayer(layer);
    // The frame lies 0.02 behind the picture, so the two quads don't fight for the same depth. It
    // is 0.2 larger each way, which leaves a white border of 0.1 on every side.
    Part(PrimitiveType::Quad, Unlit(Color(1, 1, 1, 1)), "Frame", board->transform(), {0, 0, 0.02f},
         {2.2f, 1.6f, 1}, layer);
    auto picture = engine::Material::Create("Unlit/Texture");
    picture->SetMainTexture(SignPictures());
    // Shows a quarter of the texture at a time; the offsets in `uvs` choose which one.
    picture->SetMainTextureScale({0.5f, 0.5f});
    GameObject* face =
        Part(PrimitiveType::Quad, picture, "Picture", board->transform(), {0, 0, 0}, {2.0f, 1.4f, 1}, layer);
    (void)face;
    // Its centre is 0.15 above the frame's top edge at 0.8. As a child of the board it grows and
    // shrinks with the sign.
    GameObject* light = Part(PrimitiveType::Sphere, Unlit(Color(1.0f, 0.9f, 0.1f, 1)), "Light",
                             board->transform(), {0, 0.95f, -0.05f}, {0.35f, 0.35f, 0.35f}, layer);
    auto* anim = root->AddComponent<engine::Animation>();
    auto in = ScaleClip("signIn", "Board", 0.0f, 1.0f, 0.3f);
    auto out = ScaleClip("signOut", "Board", 1.0f, 0.0f, 0.2f);
    anim->SetClip(in);  // the first frame of the default clip is what shows at start: hidden
    anim->playAutomatically = false;
    auto* sign = root->AddComponent<NewBusStopSign>();
    sign->animation = anim;
    sign->inClip = in;
    sign->outClip = out;
    sign->light = light->GetComponent<engine::Renderer>();
    // The very material the picture quad was made with, so moving its texture offset changes the
    // picture on the board.
    sign->material = picture;
    // Texture offsets for each kind of stop; BusStop and Normal share the bus picture. An offset
    // of -0.5 reads v from -0.5 to 0, which on a repeating texture is the upper half, 0.5 to 1.
    // Washing at (0, -0.5) therefore lands on the bubbles at the top left.
    sign->uvs = {{Type::BusStop, 0.0f, 0.0f},
                 {Type::Normal, 0.0f, 0.0f},
                 {Type::Gas, 0.5f, 0.0f},
                 {Type::Washing, 0.0f, -0.5f},
                 {Type::Painting, 0.5f, -0.5f}};
    Sound(root->transform(), "signFallSound", engine::AudioClip::Tone("signFall", 330, 0.15f, 0.3f));
    Sound(root->transform(), "signFlipSound", engine::AudioClip::Tone("signFlip", 880, 0.08f, 0.3f));
    // Looked up by name, so these strings must match the ones given to Sound above.
    sign->signFall =
        root->transform()->Find("signFallSound")->gameObject()->GetComponent<engine::AudioSource>();
    sign->signFlip =
        root->transform()->Find("signFlipSound")->gameObject()->GetComponent<engine::AudioSource>();
    return sign;
}

NormalStopSign* BuildNormalStopSign(Transform* parent, float x, float z) {
    GameObject* root = GameObject::Create("NormalStopSign", parent);
    root->transform()->SetLocalPosition({x, 0, z});
    // The pole is 2.6 high and centred at 1.3, so its foot stands at the root's height 0.
    Part(PrimitiveType::Cube, Unlit(Color(0.5f, 0.5f, 0.55f, 1)), "SignPole", root->transform(), {0, 1.3f, 0},
         {0.1f, 2.6f, 0.1f}, 0);
    // An empty pivot between root and disc: the clips scale it about the plate's centre, while the
    // pole keeps its size and the disc its own scale and rotation.
    GameObject* plate = GameObject::Create("Plate", root->transform());
    plate->transform()->SetLocalPosition({0, 2.7f, 0});
    GameObject* disc = Part(PrimitiveType::Cylinder, engine::Material::Create("Diffuse"), "SignPlate",
                            plate->transform(), Vector3(0), {0.9f, 0.05f, 0.9f}, 0);
    disc->GetComponent<engine::Renderer>()->sharedMaterial()->SetColor(Color(0.1f, 0.6f, 0.2f, 1));
    // Turns the cylinder's axis from y to x, so the round faces look along the x axis.
    disc->transform()->SetLocalRotation(engine::Quat::Euler(0, 0, 90));
    // The mark lives in the disc's squashed space: 1.2 along the axis times the scale 0.05 puts it
    // 0.06 from the plate's middle, on the -x side after the rotation.
    Part(PrimitiveType::Cube, Unlit(Color(1.0f, 0.85f, 0.1f, 1)), "SignMark", disc->transform(), {0, 1.2f, 0},
         {0.35f, 1.0f, 0.35f}, 0);
    auto* anim = root->AddComponent<engine::Animation>();
    // Resting small; it grows while the bus may pull in here.
    auto in = ScaleClip("plainSignIn", "Plate", 0.6f, 1.3f, 0.3f);
    // Starts at the size where the other clip ends and returns to its starting size, so the two
    // can follow each other without a jump.
    auto out = ScaleClip("plainSignOut", "Plate", 1.3f, 0.6f, 0.3f);
    anim->SetClip(in);
    anim->playAutomatically = false;
    auto* sign = root->AddComponent<NormalStopSign>();
    sign->animation = anim;
    sign->inClip = in;
    sign->outClip = out;
    return sign;
}

}  // namespace content
