/*
 * Builds the engine repair scene: a camera, the ground, a bus seen from behind with a hinged trunk
 * lid, three loose parts and a spark emitter. A table of PartLayout rows drives the parts, and
 * BuildPart turns each row into a target in the engine and a draggable body on the ground. The
 * root node stands at the origin, so world and local coordinates agree for its direct children.
 * The game script goes onto the root last.
 */
#include "content/minigames/EngineScene.h"

#include <algorithm>
#include <string>

#include "content/minigames/MinigameKit.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Primitives.h"
#include "minigames/engine/BusTrunk.h"
#include "minigames/engine/EnginePart.h"
#include "minigames/engine/EnginePlaceholder.h"
#include "minigames/engine/Minigame3Game.h"
#include "toolkit/drag/PhysDrag.h"
#include "toolkit/input/InputDetectorBehaviour.h"

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;

namespace content {

using namespace content::minigames;

namespace {

struct PartLayout {
    const char* name;
    PrimitiveType type;
    Color color;
    Vector3 size;
    Vector3 collider;  // in the mesh's own units
    Vector3 start;     // on the ground
    Vector3 place;     // in the engine, on the drag plane z = 0
};

// Unlike the kit's Box, this places the object in world space: an outline gets the same position
// as its parent and so ends up at local zero instead of being offset twice. The scale stays local,
// which works while the parents are unscaled.
GameObject* Shape(PrimitiveType type, const std::string& name, engine::MaterialPtr material, Transform* parent,
                  const Vector3& position, const Vector3& size) {
    GameObject* o = engine::CreatePrimitive(type, std::move(material), name);
    o->transform()->SetParent(parent, false);
    o->transform()->SetPosition(position);
    o->transform()->SetLocalScale(size);
    return o;
}

void BuildPart(Transform* root, const PartLayout& layout, int layer) {
    // The place: a trigger volume named after the part, holding the faint outline.
    GameObject* place = Node(std::string(EnginePart::kPlacePrefix) + layout.name, root, layout.place);
    // Wider than the 0.65 between neighbouring places: the piston's trigger covers x from -1.05 to
    // -0.25 and the battery's from -0.4 to 0.4. A part can touch two triggers at once, so the name
    // must tell which is its own.
    AddBoxCollider(place, Vector3(0), Vector3(0.8f, 0.8f, 1.2f), true);
    auto ghost = engine::Material::Create("Transparent/Diffuse");
    ghost->SetColor(Color(layout.color.r, layout.color.g, layout.color.b, 0.35f));
    GameObject* outline = Shape(layout.type, std::string("Outline_") + layout.name, ghost, place->transform(), layout.place,
                                layout.size);
    auto* placeholder = outline->AddComponent<EnginePlaceholder>();

    auto solid = engine::Material::Create("Diffuse");
    solid->SetColor(layout.color);
    GameObject* part = Shape(layout.type, layout.name, solid, root, layout.start, layout.size);
    part->SetLayer(layer);
    // The size is multiplied by the part's scale: the piston's 2 along y becomes 2 * 0.3 = 0.6
    // units.
    AddBoxCollider(part, Vector3(0), layout.collider, false);
    auto* body = part->AddComponent<engine::Rigidbody>();
    body->SetMass(1);
    // Parts stay upright, so that each lands in its place the way its outline shows.
    body->SetConstraints(engine::FreezeRotation);
    part->AddComponent<InputDetectorBehaviour>();
    auto* drag = part->AddComponent<PhysDrag>();
    drag->distanceFromCamera = 7;  // the plane z = 0 through the engine
    // Ties the part to the outline made above, which is why the place is built first.
    part->AddComponent<EnginePart>()->placeholder = placeholder;
}

}  // namespace

void EngineScene::AddToBuild() {
    engine::SceneManager::AddToBuild(kName, &EngineScene::Build);
}

void EngineScene::Build() {
    SceneCamera("Main Camera", nullptr, Vector3(0, 3.5f, -7), Vector3(0, 1.5f, 0), Color(0.6f, 0.82f, 0.98f), true);
    Ground("EngineGround", Color(0.55f, 0.55f, 0.58f), nullptr, Vector3(0, 0, 0), Vector3(40, 1, 30));

    GameObject* root = Node("Minigame3Game", nullptr, Vector3(0));
    root->AddComponent<engine::AudioListener>();
    // The bus with its back to the camera; the engine sits in its rear at z = 0.
    SimpleBus bus = BuildSimpleBus("Bus", root->transform(), Vector3(0, 0, 4.3f), 0, 0);
    (void)bus;
    // The bus is 8 long around z = 4.3, so its rear is at 0.3. This panel spans 0.25 to 0.29, just
    // in front of it, and backs the parts at z = 0.
    Box("EngineBay", Color(0.2f, 0.2f, 0.22f), root->transform(), Vector3(0, 1.5f, 0.27f), Vector3(2.3f, 1.4f, 0.04f));
    Box("EngineBlock", Color(0.45f, 0.45f, 0.5f), root->transform(), Vector3(0, 0.95f, 0.1f), Vector3(2.1f, 0.3f, 0.3f));

    GameObject* trunk = Node("BusTrunk", root->transform(), Vector3(0, 2.3f, -0.45f));
    // Hangs by its top edge: the centre is 0.8 below the node and the lid is 1.6 high, so turning
    // the node swings the lid like a hinge.
    Box("Lid", Color(0.98f, 0.7f, 0.1f), trunk->transform(), Vector3(0, -0.8f, 0), Vector3(2.4f, 1.6f, 0.1f));
    auto* animation = trunk->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    auto clip = AnimationClip::Create(BusTrunk::kClip);
    clip->SetLength(1.0f);
    clip->SetCurve("", "localEulerAngles.x", AnimationCurve::Smooth({{0, -110}, {1.0f, 0}}));
    animation->AddClip(clip);
    trunk->AddComponent<BusTrunk>()->startOpen = true;

    // A negative index, the usual answer for an unknown layer name, falls back to layer 0.
    const int layer = std::max(0, engine::LayerMask::NameToLayer(Minigame3Game::kPartLayer));
    // Each start height leaves a gap of 0.05 under the part, so that it begins clear of the
    // ground's collider. For the battery that is 0.3 - 0.5 / 2.
    const PartLayout parts[] = {
        {"piston", PrimitiveType::Cylinder, Color(0.85f, 0.25f, 0.2f), Vector3(0.4f, 0.3f, 0.4f), Vector3(1, 2, 1),
         Vector3(-2.5f, 0.35f, -2.5f), Vector3(-0.65f, 1.5f, 0)},
        {"battery", PrimitiveType::Cube, Color(0.2f, 0.45f, 0.9f), Vector3(0.5f, 0.5f, 0.4f), Vector3(1, 1, 1),
         Vector3(0, 0.3f, -3), Vector3(0, 1.5f, 0)},
        {"filter", PrimitiveType::Sphere, Color(0.2f, 0.75f, 0.3f), Vector3(0.5f, 0.5f, 0.5f), Vector3(1, 1, 1),
         Vector3(2.5f, 0.3f, -2.5f), Vector3(0.65f, 1.5f, 0)},
    };
    for (const PartLayout& p : parts) BuildPart(root->transform(), p, layer);

    GameObject* sparks = Node("particleEmitter", nullptr, Vector3(0, 2.6f, -0.6f));
    auto* emitter = sparks->AddComponent<engine::ParticleEmitter>();
    // Nothing comes out until this is switched on.
    emitter->emit = false;
    emitter->minSize = emitter->maxSize = 0.2f;
    emitter->minEnergy = emitter->maxEnergy = 1.2f;
    auto* r = sparks->AddComponent<engine::ParticleSystemRenderer>();
    auto m = engine::Material::Create("Particles/Alpha Blended");
    m->SetColor(Color(1, 0.9f, 0.3f));
    r->SetSharedMaterial(m);
    root->AddComponent<Minigame3Game>();
}

}  // namespace content
