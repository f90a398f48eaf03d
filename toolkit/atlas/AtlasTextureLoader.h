#pragma once
// Decodes the atlas images of a scene's sprite collections at run time: each image is
// the resource "binaryatlases/" + the collection's name, holding PNG or JPEG bytes.
// Permanent collections load once per run and are never freed; the others are freed
// when their loader is destroyed. After a resume every loader reloads (not on Kindle).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/sprite2d/SpriteCollection.h"
#include "framework/deploy/Platforms.h"

class AtlasTextureLoader : public engine::Behaviour {
public:
    using PlatformSource = std::function<std::shared_ptr<const Tov::Deploy::Platforms::IPlatform>()>;

    bool doneLoading = false;
    std::vector<engine::SpriteCollectionPtr> collectionsToLoad;
    std::vector<engine::SpriteCollectionPtr> permanentCollections;
    std::vector<engine::SpriteCollectionPtr> readableCollections;
    bool initialized = false;

    bool isDoneLoading() const { return doneLoading; }
    void LoadForCollection(const engine::SpriteCollectionPtr& collection);
    void AddLoad(const engine::SpriteCollectionPtr& collection);
    // The collection becomes readable whatever keepEditable says.
    void AddLoad(const engine::SpriteCollectionPtr& collection, bool keepEditable);
    // The lists always exist here; kept for callers that make them explicitly.
    void CreateCollections() {}

    // Permanent collections already loaded in this run, by any loader.
    static std::vector<engine::SpriteCollectionPtr>& loadedPermanents();
    // Where the build's platform comes from (BuildChecker::GetPlatform unless a test
    // puts another source in).
    static void SetPlatformSource(PlatformSource source);
    static void ResetClassState();

    void Start() override;
    void OnApplicationPause(bool pause) override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<AtlasTextureLoader>&) {}

private:
    void LoadAll();
};
