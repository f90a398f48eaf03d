/*
 * Turns a collection's sprite definition into a mesh and material on the game object. The setters
 * store their value and then go through Build, which reads the whole state afresh, so their order
 * does not matter. Colour, scale and flips set before there is a collection are kept for the next
 * Build.
 */
#include "engine/sprite2d/Sprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void Sprite::describe(ClassBuilder<Sprite>& b) {
    b.Handler("Build", &Sprite::Build);
}

const SpriteDefinition* Sprite::CurrentSprite() const {
    return collection_ ? collection_->GetSprite(spriteId_) : nullptr;
}

// Unlike the overloads below, this one stores the pair even when the id is invalid; Build then
// finds no definition and empties the mesh.
void Sprite::SetSprite(const SpriteCollectionPtr& collection, int spriteId) {
    collection_ = collection;
    spriteId_ = spriteId;
    if (collection_ && !collection_->IsValidSpriteId(spriteId))
        Debug::LogError(ToString() + ": collection " + collection_->spriteCollectionName + " has no sprite " +
                        std::to_string(spriteId));
    Build();
}

bool Sprite::SetSprite(int spriteId) {
    // Checked before anything is stored, so a refused id leaves both the state and the mesh
    // untouched.
    if (!collection_ || !collection_->IsValidSpriteId(spriteId)) {
        Debug::LogError(ToString() + ": no sprite " + std::to_string(spriteId) + " in " +
                        (collection_ ? collection_->spriteCollectionName : std::string("(no collection)")));
        return false;
    }
    spriteId_ = spriteId;
    Build();
    return true;
}

bool Sprite::SetSprite(const std::string& spriteName) {
    int id = collection_ ? collection_->GetSpriteIdByName(spriteName) : -1;
    if (id < 0) {
        Debug::LogError(ToString() + ": no sprite named " + spriteName + " in " +
                        (collection_ ? collection_->spriteCollectionName : std::string("(no collection)")));
        return false;
    }
    spriteId_ = id;
    Build();
    return true;
}

void Sprite::SetColor(const Color& c) {
    color_ = c;
    if (collection_)
        Build();
}
void Sprite::SetScale(const Vector3& s) {
    scale_ = s;
    if (collection_)
        Build();
}
void Sprite::SetFlipX(bool flip) {
    flipX_ = flip;
    if (collection_)
        Build();
}
void Sprite::SetFlipY(bool flip) {
    flipY_ = flip;
    if (collection_)
        Build();
}

void Sprite::Awake() {
    if (collection_)
        Build();
}

void Sprite::Build() {
    GameObject* go = gameObject();
    if (!go)
        return;
    auto* filter = go->GetComponent<MeshFilter>();
    if (!filter)
        filter = go->AddComponent<MeshFilter>();
    auto* renderer = go->GetComponent<MeshRenderer>();
    if (!renderer)
        renderer = go->AddComponent<MeshRenderer>();
    // The sprite keeps one mesh and refills it on later builds. If the filter has been given
    // another mesh meanwhile, the sprite's own is put back.
    if (!mesh_) {
        mesh_ = Mesh::Create(name() + " sprite");
        filter->SetMesh(mesh_);
    } else if (filter->sharedMesh() != mesh_) {
        filter->SetMesh(mesh_);
    }

    const SpriteDefinition* def = CurrentSprite();
    if (!def) {
        // Clearing removes the previous sprite's quad, which would otherwise stay visible. The
        // material is left alone and OnBuilt is not called.
        mesh_->Clear();
        return;
    }
    // A flip and a negative scale on the same axis cancel: flipX with scale x -2 gives +2, an
    // unmirrored quad.
    Vector3 s(scale_.x * (flipX_ ? -1.0f : 1.0f), scale_.y * (flipY_ ? -1.0f : 1.0f), scale_.z);
    std::vector<Vector3> vertices(4);
    for (int i = 0; i < 4; ++i) vertices[i] = def->positions[i] * s;
    std::vector<Vector2> uvs(def->uvs.begin(), def->uvs.end());
    std::vector<Color> colors(4, color_);
    // Mirroring one axis turns the quad over; swap the winding back so it stays front-facing.
    bool mirrored = (s.x < 0) != (s.y < 0);
    // Corners are 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right, so 0,3,1 runs clockwise.
    // Mirroring both axes is a half turn that keeps the winding, hence the test for exactly one
    // negative sign.
    std::vector<int> triangles =
        mirrored ? std::vector<int>{0, 1, 3, 2, 0, 3} : std::vector<int>{0, 3, 1, 2, 3, 0};
    mesh_->Clear();
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetUV(std::move(uvs));
    mesh_->SetColors(std::move(colors));
    mesh_->SetTriangles(std::move(triangles));

    // collection_ cannot be null here, since def came from it. With a materialId out of range the
    // renderer keeps the material it had.
    if (def->materialId >= 0 && def->materialId < static_cast<int>(collection_->materials.size()))
        renderer->SetSharedMaterial(collection_->materials[def->materialId]);
    OnBuilt();
}

}  // namespace engine
