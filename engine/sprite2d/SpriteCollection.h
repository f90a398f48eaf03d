#pragma once
// A sprite collection: named sprites cut out of one or more atlas textures, with one
// material per atlas. Collections are assets (std::shared_ptr) shared by every sprite
// that draws from them. The atlas images are loaded separately and handed in with
// SetTexture (the toolkit's atlas loader decodes them at run time).
//
// JSON description (a file next to the atlas image):
//   { "name": "MenuSprites", "pixelsPerUnit": 100,
//     "textures": [ { "image": "MenuSprites.png", "width": 1024, "height": 512 } ],
//     "sprites": [ { "name": "play", "texture": 0, "x": 0, "y": 0, "w": 128, "h": 64,
//                    "pivotX": 0.5, "pivotY": 0.5 } ] }
// Sprite rectangles are in atlas pixels with y measured from the image's top edge, as
// atlas packers write them. Missing keys take the defaults shown by the fields below.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/sprite2d/SpriteDefinition.h"

namespace engine {

class SpriteCollection {
public:
    struct Atlas {
        std::string image;  // the image's file name, for loaders
        int width = 0;      // the size the sprite rectangles refer to
        int height = 0;
    };

    static std::shared_ptr<SpriteCollection> Create(const std::string& name);
    // Null and an error line naming `source` for text that is not a description.
    static std::shared_ptr<SpriteCollection> LoadFromJson(const std::string& json, const std::string& source);
    static std::shared_ptr<SpriteCollection> LoadFromFile(const std::string& path);

    std::string spriteCollectionName;
    float pixelsPerUnit = 100;
    // 1 / the orthographic size the sprites were made for (billboards keep their screen size by it).
    float invOrthoSize = 1;
    std::vector<Atlas> atlases;
    // One per atlas, "Sprites/Default" with the atlas as main texture once it is set.
    std::vector<MaterialPtr> materials;
    // The textures handed in so far, by atlas index (a loader may empty this list
    // once the materials hold them).
    std::vector<Texture2DPtr> textures;
    std::vector<SpriteDefinition> spriteDefinitions;

    // Adds an atlas of that size with its material; returns its index.
    int AddAtlas(int width, int height, const std::string& image = {});
    // Puts the texture in the list and in the atlas's material.
    void SetTexture(int atlasIndex, Texture2DPtr texture);
    // Adds a sprite cut from atlas pixels (origin bottom left); returns its id.
    int AddSprite(const std::string& name, int atlasIndex, const Rect& region,
                  const Vector2& pivot = {0.5f, 0.5f});

    int Count() const { return static_cast<int>(spriteDefinitions.size()); }
    bool IsValidSpriteId(int id) const { return id >= 0 && id < Count(); }
    // Null when out of range.
    const SpriteDefinition* GetSprite(int id) const;
    // -1 when no sprite has that name.
    int GetSpriteIdByName(const std::string& name) const;
};

using SpriteCollectionPtr = std::shared_ptr<SpriteCollection>;

}  // namespace engine
