/*
 * Builds sprite collections, either by hand through AddAtlas and AddSprite or from JSON, which
 * goes through the same two methods. Atlases come first, because a sprite's UVs are worked out
 * from its atlas size when it is added. Sprite ids and atlas indices are list positions, so bad
 * entries are logged but still take up a slot. Loading records image names without reading the
 * images; SetTexture attaches the textures.
 */
#include "engine/sprite2d/SpriteCollection.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <type_traits>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Json.h"

namespace engine {
namespace {

using nlohmann::json;

// Reads one key with a default; a value of the wrong kind logs the field's path and
// counts as missing.
template <class T>
T Field(const json& object, const char* key, const T& fallback, const std::string& path) {
    // A missing key and an explicit null both give the fallback without an error line.
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        // A number outside the integer's range would be undefined to convert.
        if (it->is_number()) {
            const double v = it->get<double>();
            // Checked as a double before the cast: a width of 5e9 does not fit an int and gives
            // the fallback.
            if (!std::isfinite(v) || v < static_cast<double>(std::numeric_limits<T>::min()) ||
                v > static_cast<double>(std::numeric_limits<T>::max())) {
                Debug::LogError("SpriteCollection: " + path + "." + key + " is out of range");
                return fallback;
            }
            // Fractions are cut off, so 12.7 becomes 12. Whole JSON numbers go on to the ordinary
            // conversion below.
            if (it->is_number_float())
                return static_cast<T>(v);
        }
    }
    try {
        return it->get<T>();
    } catch (const json::exception&) {
        Debug::LogError("SpriteCollection: " + path + "." + key + " has the wrong type");
        return fallback;
    }
}

}  // namespace

std::shared_ptr<SpriteCollection> SpriteCollection::Create(const std::string& name) {
    auto c = std::make_shared<SpriteCollection>();
    c->spriteCollectionName = name;
    return c;
}

// Adds an atlas and its material together so that one index serves both lists. The first material
// bears the collection's plain name, the second gets " 1" appended.
int SpriteCollection::AddAtlas(int width, int height, const std::string& image) {
    atlases.push_back({image, width, height});
    auto m = Material::Create("Sprites/Default");
    m->SetName(spriteCollectionName + (atlases.size() > 1 ? " " + std::to_string(atlases.size() - 1) : ""));
    materials.push_back(m);
    return static_cast<int>(atlases.size()) - 1;
}

void SpriteCollection::SetTexture(int atlasIndex, Texture2DPtr texture) {
    // The bound is the material list, because the material is written below; the texture list may
    // still be shorter and is grown on demand, leaving empty entries for atlases not yet given a
    // texture.
    if (atlasIndex < 0 || atlasIndex >= static_cast<int>(materials.size())) {
        Debug::LogError("SpriteCollection " + spriteCollectionName + ": no atlas " +
                        std::to_string(atlasIndex));
        return;
    }
    if (static_cast<int>(textures.size()) <= atlasIndex)
        textures.resize(atlasIndex + 1);
    textures[atlasIndex] = texture;
    materials[atlasIndex]->SetMainTexture(std::move(texture));
}

// The region is in atlas pixels with y counted from the bottom. A bad atlas or region is reported,
// yet the sprite is still added and its id returned.
int SpriteCollection::AddSprite(const std::string& name, int atlasIndex, const Rect& region,
                                const Vector2& pivot) {
    SpriteDefinition d;
    d.name = name;
    d.materialId = atlasIndex;
    d.region = region;
    d.pivot = pivot;
    // A size of 1 stands in when the atlas is unknown or has no size, which keeps the UV divisions
    // below from dividing by zero.
    float aw = 1, ah = 1;
    if (atlasIndex >= 0 && atlasIndex < static_cast<int>(atlases.size()) && atlases[atlasIndex].width > 0 &&
        atlases[atlasIndex].height > 0) {
        aw = static_cast<float>(atlases[atlasIndex].width);
        ah = static_cast<float>(atlases[atlasIndex].height);
        if (region.x < 0 || region.y < 0 || region.xMax() > aw || region.yMax() > ah)
            Debug::LogError("SpriteCollection " + spriteCollectionName + ": sprite " + name +
                            " lies outside its atlas");
    } else {
        Debug::LogError("SpriteCollection " + spriteCollectionName + ": sprite " + name +
                        " names no atlas (" + std::to_string(atlasIndex) + ")");
    }
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    const float w = region.width / ppu, h = region.height / ppu;
    // The pivot becomes the origin. A 100 by 50 region at 100 pixels per unit with pivot (0.5,
    // 0.5) spans x -0.5 to 0.5 and y -0.25 to 0.25.
    const float x0 = -pivot.x * w, y0 = -pivot.y * h;
    d.positions = {Vector3(x0, y0, 0), Vector3(x0 + w, y0, 0), Vector3(x0, y0 + h, 0),
                   Vector3(x0 + w, y0 + h, 0)};
    // A region at x 64, 64 wide, in a 256-pixel atlas gives u 0.25 to 0.5. Positions and UVs must
    // keep the same corner order, since they are paired by index when the quad is built.
    const float u0 = region.x / aw, u1 = region.xMax() / aw, v0 = region.y / ah, v1 = region.yMax() / ah;
    d.uvs = {Vector2(u0, v0), Vector2(u1, v0), Vector2(u0, v1), Vector2(u1, v1)};
    spriteDefinitions.push_back(std::move(d));
    return Count() - 1;
}

const SpriteDefinition* SpriteCollection::GetSprite(int id) const {
    return IsValidSpriteId(id) ? &spriteDefinitions[id] : nullptr;
}

// A linear search in which the first of several equal names wins; callers that look up often can
// keep the id.
int SpriteCollection::GetSpriteIdByName(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (spriteDefinitions[i].name == name)
            return i;
    return -1;
}

std::shared_ptr<SpriteCollection> SpriteCollection::LoadFromJson(const std::string& text,
                                                                 const std::string& source) {
    // Nesting is checked before parsing. Text that fails the check becomes a null value, and a
    // syntax error gives a discarded one instead of an exception, so both end in the error below.
    json doc = Json::NestingWithin(text) ? json::parse(text, nullptr, false) : json();
    if (doc.is_discarded() || !doc.is_object()) {
        Debug::LogError("SpriteCollection: " + source + " is not a JSON object");
        return nullptr;
    }
    auto c = Create(Field<std::string>(doc, "name", source, "$"));
    c->pixelsPerUnit = Field<float>(doc, "pixelsPerUnit", 100.0f, "$");
    // Zero or a negative value falls back to 100, the same default as for a missing key.
    if (!(c->pixelsPerUnit > 0)) {
        Debug::LogError("SpriteCollection: " + source + ": pixelsPerUnit must be positive");
        c->pixelsPerUnit = 100;
    }
    // Textures must be read before sprites: flipping a sprite's y below needs its atlas height. A
    // missing or non-array list is skipped, so the result may be a collection with no atlases or
    // sprites.
    if (auto t = doc.find("textures"); t != doc.end() && t->is_array()) {
        for (size_t i = 0; i < t->size(); ++i) {
            const json& a = (*t)[i];
            std::string path = "$.textures[" + std::to_string(i) + "]";
            if (!a.is_object()) {
                Debug::LogError("SpriteCollection: " + source + ": " + path + " is not an object");
                // An empty atlas holds the place, so that the "texture" indices of the sprites
                // still point at the right entries.
                c->AddAtlas(0, 0);
                continue;
            }
            c->AddAtlas(Field<int>(a, "width", 0, path), Field<int>(a, "height", 0, path),
                        Field<std::string>(a, "image", {}, path));
        }
    }
    if (auto s = doc.find("sprites"); s != doc.end() && s->is_array()) {
        for (size_t i = 0; i < s->size(); ++i) {
            const json& e = (*s)[i];
            std::string path = "$.sprites[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                // Keep the slot so that the ids of the later sprites stay right.
                Debug::LogError("SpriteCollection: " + source + ": " + path + " is not an object");
                c->spriteDefinitions.emplace_back();
                continue;
            }
            // A sprite that names no texture belongs to atlas 0.
            int atlas = Field<int>(e, "texture", 0, path);
            float x = Field<float>(e, "x", 0.0f, path), yTop = Field<float>(e, "y", 0.0f, path);
            float w = Field<float>(e, "w", 0.0f, path), h = Field<float>(e, "h", 0.0f, path);
            float atlasHeight = atlas >= 0 && atlas < static_cast<int>(c->atlases.size())
                                    ? static_cast<float>(c->atlases[atlas].height)
                                    : 0.0f;
            // The JSON measures y down from the top edge, the region up from the bottom. In an
            // atlas 256 high, y 16 with h 32 becomes 256 - 16 - 32 = 208.
            Rect region{x, atlasHeight - yTop - h, w, h};
            // Without pivot keys the sprite is centred on its origin.
            c->AddSprite(Field<std::string>(e, "name", {}, path), atlas, region,
                         {Field<float>(e, "pivotX", 0.5f, path), Field<float>(e, "pivotY", 0.5f, path)});
        }
    }
    return c;
}

std::shared_ptr<SpriteCollection> SpriteCollection::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("SpriteCollection: cannot read " + path);
        return nullptr;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The path doubles as the source, so it appears in load errors and names the collection when
    // the JSON has no name.
    return LoadFromJson(text, path);
}

}  // namespace engine
