/*
 * Loads atlas images from resources and puts each one on the first material of its sprite
 * collection. LoadAll and AddLoad both end in LoadForCollection, which takes a texture already on
 * the material as proof that the work is done. Permanent collections are recorded in a list shared
 * by all loaders, so a later loader skips them and OnDestroy leaves their textures in place.
 * Returning from a pause empties that list and the materials, then loads again.
 */
#include "toolkit/atlas/AtlasTextureLoader.h"

#include "engine/core/Strings.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture2D.h"
#include "framework/deploy/BuildChecker.h"

namespace {

// Shared by all loaders rather than held per instance, so it outlives any one of them until
// ResetClassState replaces it.
struct ClassState {
    std::vector<engine::SpriteCollectionPtr> loadedPermanents;
    AtlasTextureLoader::PlatformSource platform;
};

ClassState& State() {
    static ClassState state;
    return state;
}

bool Contains(const std::vector<engine::SpriteCollectionPtr>& list, const engine::SpriteCollectionPtr& c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

// Null stands for a null collection as well as for one without materials, so callers need a single
// test.
engine::MaterialPtr FirstMaterial(const engine::SpriteCollectionPtr& c) {
    return c && !c->materials.empty() ? c->materials.front() : nullptr;
}

// A platform source that has been set takes precedence over BuildChecker. If either yields a null
// platform, the cast gives null and the answer is false.
bool IsAmazonBuild() {
    auto& source = State().platform;
    auto platform = source ? source() : Tov::Deploy::Runtime::BuildChecker::GetPlatform();
    return dynamic_cast<const Tov::Deploy::Platforms::Amazon*>(platform.get()) != nullptr;
}

std::string Lower(const std::string& s) { return engine::ToLowerAscii(s); }

}  // namespace

std::vector<engine::SpriteCollectionPtr>& AtlasTextureLoader::loadedPermanents() {
    return State().loadedPermanents;
}

void AtlasTextureLoader::SetPlatformSource(PlatformSource source) {
    State().platform = std::move(source);
}

void AtlasTextureLoader::ResetClassState() {
    State() = ClassState{};
}

void AtlasTextureLoader::Start() {
    LoadAll();
}

void AtlasTextureLoader::LoadAll() {
    auto& loaded = loadedPermanents();
    // Copies: a collection's load must not see the lists change under it.
    for (const auto& c : std::vector(collectionsToLoad))
        if (c && !Contains(loaded, c))
            LoadForCollection(c);
    // Recording comes before loading, so a collection listed twice is loaded once. One that is
    // also in collectionsToLoad was handled by the first loop; here it is recorded, and the
    // texture already on its material ends the second load early.
    for (const auto& c : std::vector(permanentCollections))
        if (c && !Contains(loaded, c)) {
            loaded.push_back(c);
            LoadForCollection(c);
        }
    initialized = true;
    doneLoading = true;
}

void AtlasTextureLoader::LoadForCollection(const engine::SpriteCollectionPtr& collection) {
    if (!collection)
        return;
    engine::MaterialPtr material = FirstMaterial(collection);
    if (!material) {
        engine::Debug::LogError("AtlasTextureLoader: collection " + collection->spriteCollectionName +
                                " has no material");
        return;
    }
    // To force a reload, the material's texture must be cleared first, as OnApplicationPause does.
    if (material->mainTexture()) {
        engine::Debug::Log("collection already loaded " + collection->spriteCollectionName);
        return;
    }
    const std::string path = "binaryatlases/" + collection->spriteCollectionName;
    engine::Debug::Log("loading " + path);
    std::vector<uint8_t> bytes = engine::Resources::LoadBytes(path).value_or(std::vector<uint8_t>{});

    auto texture = engine::Texture2D::Create(1, 1, engine::TextureFormat::ARGB32, false);
    texture->SetName(collection->spriteCollectionName);
    // A missing or bad image leaves the 1 x 1 texture; the material still gets it.
    texture->LoadImage(bytes);

    const std::string model = engine::SystemInfo::deviceModel();
    // Collections in readableCollections are exempt from this Apply, so they have to be in that
    // list before their load starts.
    if (!Contains(readableCollections, collection) && IsAmazonBuild() &&
        (model.find("amazon") != std::string::npos || model.find("kindle") != std::string::npos))
        texture->Apply(false, true);

    engine::Debug::Log("loaded " + std::to_string(texture->width()) + "x" +
                       std::to_string(texture->height()));

    // Read before the texture is replaced and written back after it, so the material keeps its
    // offset and scale.
    const engine::Vector2 offset = material->mainTextureOffset();
    const engine::Vector2 scale = material->mainTextureScale();
    material->SetTexture("_MainTex", texture);
    material->SetMainTextureOffset(offset);
    material->SetMainTextureScale(scale);

    // The materials hold the textures now; nothing else needs to (textures are shared
    // pointers, so there is no separate release or collection step).
    collection->textures.clear();
}

void AtlasTextureLoader::AddLoad(const engine::SpriteCollectionPtr& collection) {
    if (!collection)
        return;
    CreateCollections();
    doneLoading = false;
    LoadForCollection(collection);
    doneLoading = true;
}

void AtlasTextureLoader::AddLoad(const engine::SpriteCollectionPtr& collection, bool /*keepEditable*/) {
    if (!collection)
        return;
    CreateCollections();
    // Must precede the load, because LoadForCollection looks the collection up in this list.
    readableCollections.push_back(collection);
    AddLoad(collection);
}

void AtlasTextureLoader::OnApplicationPause(bool pause) {
    const std::string model = engine::SystemInfo::deviceModel();
    engine::Debug::Log("checking model " + model);
    if (Lower(model).find("kindle") != std::string::npos) {
        engine::Debug::Log("aborting reload");
        return;
    }
    // Only a return from pause reloads, and only once LoadAll has run.
    if (pause || !initialized)
        return;
    doneLoading = false;
    auto& loaded = loadedPermanents();
    // The shared records move into this loader's own list before being cleared, so permanents
    // first loaded by another loader are reloaded too. With A in both lists it now appears twice,
    // but LoadAll records it at the first and skips the second.
    permanentCollections.insert(permanentCollections.end(), loaded.begin(), loaded.end());
    loaded.clear();
    engine::Debug::Log("clearing loaded permanent collections");
    // With a texture left in place, LoadForCollection would return early and reload nothing.
    for (const auto* list : {&permanentCollections, &readableCollections, &collectionsToLoad})
        for (const auto& c : *list)
            if (auto material = FirstMaterial(c))
                material->SetMainTexture(nullptr);
    LoadAll();
}

// Drops only textures that no permanent record covers, so a later loader finds those materials
// empty and loads them afresh.
void AtlasTextureLoader::OnDestroy() {
    const auto& loaded = loadedPermanents();
    for (const auto& c : collectionsToLoad)
        if (c && !Contains(loaded, c))
            if (auto material = FirstMaterial(c))
                material->SetMainTexture(nullptr);
}
