/*
 * Builds simple box houses from one table of looks. The same table feeds the name lists, split by
 * size, and the registration, whose factories build a house only when invoked. A look's place in
 * the table therefore fixes its index in its size's list, and its name ties the list entry to the
 * factory.
 */
#include "content/road/BuildingTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Primitives.h"
#include "game/road/Building.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

namespace {

struct Look {
    const char* name;
    Building::BuildingSize size;
    // Used unchanged for the body's scale and the collider's size, so what is seen and what is
    // solid agree.
    Vector3 body;  // width (x), height (y), depth (z)
    Color wall;
    Color roof;
};

// A building stands behind its placeholder: its front at the local origin facing +Z
// (towards the road), its body running back along -Z.
const Look kLooks[] = {
    {"BuildingLarge0",
     Building::BuildingSize::Large,
     {12, 9, 10},
     {0.85f, 0.75f, 0.55f, 1},
     {0.6f, 0.2f, 0.15f, 1}},
    {"BuildingLarge1",
     Building::BuildingSize::Large,
     {11, 12, 9},
     {0.7f, 0.8f, 0.9f, 1},
     {0.3f, 0.3f, 0.35f, 1}},
    {"BuildingLarge2",
     Building::BuildingSize::Large,
     {12, 7, 10},
     {0.95f, 0.6f, 0.5f, 1},
     {0.45f, 0.25f, 0.2f, 1}},
    {"BuildingSmall0",
     Building::BuildingSize::Small,
     {7, 5, 6},
     {0.95f, 0.9f, 0.6f, 1},
     {0.7f, 0.25f, 0.2f, 1}},
    {"BuildingSmall1",
     Building::BuildingSize::Small,
     {6, 6, 6},
     {0.6f, 0.85f, 0.6f, 1},
     {0.35f, 0.3f, 0.25f, 1}},
    {"BuildingSmall2",
     Building::BuildingSize::Small,
     {7, 4, 5},
     {0.85f, 0.7f, 0.9f, 1},
     {0.4f, 0.2f, 0.4f, 1}},
};

// Builds one house under an unscaled root, so the parts keep their own sizes and the collider
// needs no correction.
GameObject* BuildLook(const Look& look) {
    GameObject* root = GameObject::Create(look.name);
    GameObject* body = engine::CreatePrimitive(PrimitiveType::Cube, look.wall, "Body");
    body->transform()->SetParent(root->transform(), false);
    // Shifted by half its size to stand on the ground with its front at z = 0: a 9 high, 10 deep
    // body is centred at y 4.5, z -5.
    body->transform()->SetLocalPosition({0, look.body.y * 0.5f, -look.body.z * 0.5f});
    body->transform()->SetLocalScale(look.body);
    GameObject* roof = engine::CreatePrimitive(PrimitiveType::Cube, look.roof, "Roof");
    roof->transform()->SetParent(root->transform(), false);
    // Half the roof's 0.8 thickness above the wall top: over a 9 high body it fills y 9 to 9.8,
    // overhanging 0.4 on each side.
    roof->transform()->SetLocalPosition({0, look.body.y + 0.4f, -look.body.z * 0.5f});
    roof->transform()->SetLocalScale({look.body.x + 0.8f, 0.8f, look.body.z + 0.8f});
    GameObject* door = engine::CreatePrimitive(PrimitiveType::Cube, Color(0.35f, 0.22f, 0.12f, 1), "Door");
    door->transform()->SetParent(root->transform(), false);
    // The door spans z -0.05 to 0.15, standing proud of the wall so that the two faces don't
    // coincide.
    door->transform()->SetLocalPosition({0, 1.2f, 0.05f});
    door->transform()->SetLocalScale({1.4f, 2.4f, 0.2f});
    // Solid: the bus halts or slides along a house instead of driving through it. The box
    // sits on the unscaled root, sized in world units like the body.
    auto* solid = root->AddComponent<engine::BoxCollider>();
    solid->SetCenter({0, look.body.y * 0.5f, -look.body.z * 0.5f});
    solid->SetSize(look.body);
    auto* building = root->AddComponent<Building>();
    building->size = look.size;
    return root;
}

// Keeps the table's order, so reordering rows of one size shifts their indices.
std::vector<std::string> NamesOf(Building::BuildingSize size) {
    std::vector<std::string> names;
    for (const Look& look : kLooks)
        if (look.size == size)
            names.emplace_back(look.name);
    return names;
}

}  // namespace

const std::vector<std::string>& LargeBuildingTemplates() {
    static const std::vector<std::string> names = NamesOf(Building::BuildingSize::Large);
    return names;
}

const std::vector<std::string>& SmallBuildingTemplates() {
    static const std::vector<std::string> names = NamesOf(Building::BuildingSize::Small);
    return names;
}

void RegisterBuildingTemplates() {
    // The factory keeps a reference to the table row, not to the loop's variable; kLooks has
    // static storage, so it stays valid for later builds.
    for (const Look& look : kLooks)
        engine::Templates::Register(look.name, [&look] { return BuildLook(look); });
}

}  // namespace content
