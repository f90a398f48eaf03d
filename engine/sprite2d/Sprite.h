#pragma once
// A sprite of a collection drawn as one quad: Build() writes a four-vertex mesh into
// the object's MeshFilter and the collection's material into its MeshRenderer (both
// added when missing). Every setter rebuilds at once when a collection is set.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/sprite2d/SpriteCollection.h"

namespace engine {

class Sprite : public Behaviour {
public:
    static void describe(ClassBuilder<Sprite>& b);

    const SpriteCollectionPtr& collection() const { return collection_; }
    int spriteId() const { return spriteId_; }
    // Null without a collection or with an id out of range.
    const SpriteDefinition* CurrentSprite() const;

    void SetSprite(const SpriteCollectionPtr& collection, int spriteId);
    // False (and an error line) for an id or name the collection does not have; the
    // sprite then stays as it was.
    bool SetSprite(int spriteId);
    bool SetSprite(const std::string& spriteName);

    Color color() const { return color_; }
    void SetColor(const Color& c);
    Vector3 scale() const { return scale_; }
    void SetScale(const Vector3& s);
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip);
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip);

    // Writes the quad: corners bottom-left, bottom-right, top-left, top-right (the
    // sprite's positions times scale, mirrored by the flips), the sprite's UVs and the
    // colour; the winding stays clockwise when a flip or a negative scale mirrors it.
    void Build();
    const MeshPtr& mesh() const { return mesh_; }

    void Awake() override;

protected:
    // Called after the quad was rebuilt (animated sprites, subclasses).
    virtual void OnBuilt() {}

private:
    SpriteCollectionPtr collection_;
    int spriteId_ = 0;
    Color color_ = Color::white();
    Vector3 scale_{1, 1, 1};
    bool flipX_ = false;
    bool flipY_ = false;
    MeshPtr mesh_;
};

}  // namespace engine
