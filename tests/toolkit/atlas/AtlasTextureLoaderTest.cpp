/*
 * Tests the component that decodes packaged atlas images into the materials of sprite collections.
 * Loading runs on the loader's first frame, on AddLoad, or again when the application resumes, so
 * tests fill the loader's lists and then step the world or change its pause state. Results are
 * read from the material's texture and from captured log lines. Permanent collections are tracked
 * in a list shared by all loaders, and that list, the platform and the device model together
 * decide what is reloaded, kept or made unreadable.
 */
#include "toolkit/atlas/AtlasTextureLoader.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/atlas/ToolkitAtlasClasses.h"

namespace {

using engine::SpriteCollection;
using engine::SpriteCollectionPtr;
using Tov::Deploy::Platforms::Amazon;
using Tov::Deploy::Platforms::Google;
using Tov::Deploy::Platforms::IPlatform;

constexpr const char* kAtlas = "LoaderSprites";  // packaged: resources/binaryatlases/LoaderSprites.png

// Counts lines, not occurrences within a line. As each decode logs one line starting with its
// path, this serves as a decode counter.
int LinesContaining(const std::string& text) {
    int n = 0;
    for (const auto& e : engine::Debug::Captured())
        if (e.message.find(text) != std::string::npos)
            ++n;
    return n;
}

class AtlasTextureLoaderTest : public WorldTest {
protected:
    // Registration is done in the constructor, before a test body adds the loader component.
    AtlasTextureLoaderTest() { RegisterToolkitAtlasClasses(); }

    // Builds a collection whose material has no texture yet, which is the state that makes a
    // loader decode it. The name also picks the image, so an unknown name stands for a missing
    // atlas.
    static SpriteCollectionPtr Collection(const std::string& name) {
        auto c = SpriteCollection::Create(name);
        c->AddAtlas(128, 128, name + ".png");
        // Values unlike the usual 0 and 1 reveal whether assigning the texture resets them.
        c->materials[0]->SetMainTextureOffset({0.25f, 0.5f});
        c->materials[0]->SetMainTextureScale({2, 3});
        return c;
    }
    static engine::Texture2DPtr TextureOf(const SpriteCollectionPtr& c) {
        return c->materials[0]->mainTexture();
    }

    // The lists can be filled after AddComponent because loading waits for the first frame; the
    // caller must do the Step.
    AtlasTextureLoader* MakeLoader(std::vector<SpriteCollectionPtr> load,
                                   std::vector<SpriteCollectionPtr> permanent = {},
                                   std::vector<SpriteCollectionPtr> readable = {}) {
        auto* loader = engine::GameObject::Create("atlases")->AddComponent<AtlasTextureLoader>();
        loader->collectionsToLoad = std::move(load);
        loader->permanentCollections = std::move(permanent);
        loader->readableCollections = std::move(readable);
        return loader;
    }
};

TEST_F(AtlasTextureLoaderTest, GoodAtlasIsDecodedIntoTheMaterialKeepingOffsetAndScale) {
    auto c = Collection(kAtlas);
    // An entry left over from before, which loading is expected to clear from the list.
    c->textures.push_back(engine::Texture2D::Create(4, 4));
    auto* loader = MakeLoader({c});
    EXPECT_FALSE(loader->isDoneLoading());
    Step();
    EXPECT_TRUE(loader->isDoneLoading());
    EXPECT_TRUE(loader->initialized);
    auto texture = TextureOf(c);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 128);
    EXPECT_EQ(texture->height(), 128);
    EXPECT_TRUE(texture->isReadable());
    EXPECT_FALSE(texture->mipmap());
    EXPECT_EQ(c->materials[0]->GetTexture("_MainTex"), texture);
    EXPECT_EQ(c->materials[0]->mainTextureOffset(), engine::Vector2(0.25f, 0.5f));
    EXPECT_EQ(c->materials[0]->mainTextureScale(), engine::Vector2(2, 3));
    EXPECT_TRUE(c->textures.empty());
    EXPECT_TRUE(engine::Debug::Contains("loading binaryatlases/LoaderSprites"));
    EXPECT_TRUE(engine::Debug::Contains("loaded 128x128"));
    // The bus is drawn in opaque yellow in the atlas's top rows.
    engine::Color body = texture->GetPixel(20, 127 - 40);
    // Rows are counted from the bottom, so 127 - 40 = 87 is the row 40 below the top of the 128
    // pixel image.
    EXPECT_GT(body.r, 0.9f);
    EXPECT_GT(body.g, 0.7f);
    EXPECT_FLOAT_EQ(body.a, 1.0f);
}

TEST_F(AtlasTextureLoaderTest, MissingAtlasGivesTheMaterialAOneByOneTextureAndTheLoaderFinishes) {
    auto c = Collection("NoSuchAtlas");
    auto* loader = MakeLoader({c});
    // A missing image must not stall loading: the loader still reports done, and code using the
    // material finds a tiny texture instead of none.
    Step();
    EXPECT_TRUE(loader->isDoneLoading());
    ASSERT_NE(TextureOf(c), nullptr);
    EXPECT_EQ(TextureOf(c)->width(), 1);
    EXPECT_EQ(TextureOf(c)->height(), 1);
    EXPECT_TRUE(engine::Debug::Contains("loaded 1x1"));
}

TEST_F(AtlasTextureLoaderTest, CollectionWhoseMaterialHasATextureIsNotDecodedAgain) {
    auto c = Collection(kAtlas);
    auto existing = engine::Texture2D::Create(2, 2);
    // A texture on the material is what marks a collection as loaded, even when it did not come
    // from this loader.
    c->materials[0]->SetMainTexture(existing);
    MakeLoader({c});
    Step();
    EXPECT_EQ(TextureOf(c), existing);
    EXPECT_TRUE(engine::Debug::Contains("collection already loaded LoaderSprites"));
    EXPECT_FALSE(engine::Debug::Contains("loading binaryatlases/"));
}

// One row of the release rule: the build's platform, the device model, whether the collection is
// listed as readable, and the outcome.
struct AmazonCase {
    const char* name;
    bool amazonBuild;
    const char* model;
    bool listedReadable;
    bool expectReadable;
};

class AmazonRule : public AtlasTextureLoaderTest, public testing::WithParamInterface<AmazonCase> {};

TEST_P(AmazonRule, ReadableCopyIsReleasedOnlyOnAmazonBuildsOnAmazonDevices) {
    const AmazonCase& a = GetParam();
    // Copied into a local so that the lambda holds its own bool and not a reference into the
    // parameter.
    bool amazon = a.amazonBuild;
    // The source is set for the whole class, not for one loader, and must be in place before the
    // loader's first frame.
    AtlasTextureLoader::SetPlatformSource([amazon]() -> std::shared_ptr<const IPlatform> {
        if (amazon)
            return std::make_shared<Amazon>();
        return std::make_shared<Google>();
    });
    engine::SystemInfo::SetDeviceModel(a.model);
    auto c = Collection(kAtlas);
    MakeLoader({c}, {}, a.listedReadable ? std::vector{c} : std::vector<SpriteCollectionPtr>{});
    Step();
    ASSERT_NE(TextureOf(c), nullptr);
    EXPECT_EQ(TextureOf(c)->isReadable(), a.expectReadable);
    EXPECT_EQ(TextureOf(c)->width(), 128);  // the size is known either way
}

// The readable copy goes only when the build is Amazon's, the model contains amazon or kindle in
// lower case, and the collection is not listed as readable. Each row that expects true breaks one
// of these conditions. The names become test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, AmazonRule,
    testing::Values(AmazonCase{"AmazonOnAmazonDevice", true, "amazon KFTT", false, false},
                    AmazonCase{"AmazonOnKindle", true, "kindle fire", false, false},
                    AmazonCase{"CapitalKindleDoesNotMatch", true, "Kindle Fire", false, true},
                    AmazonCase{"AmazonOnOtherDevice", true, "Pixel 7", false, true},
                    AmazonCase{"ListedReadableStaysReadable", true, "kindle fire", true, true},
                    AmazonCase{"OtherStoreOnKindle", false, "kindle fire", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AtlasTextureLoaderTest, DesktopBuildSettingsAreNotAmazon) {
    // The model alone would match the release rule, so the texture stays readable here because of
    // the platform.
    engine::SystemInfo::SetDeviceModel("kindle");
    auto c = Collection(kAtlas);
    MakeLoader({c});
    Step();
    EXPECT_TRUE(TextureOf(c)->isReadable());
}

TEST_F(AtlasTextureLoaderTest, PermanentCollectionLoadsOnceAndOutlivesItsLoaders) {
    auto shared = Collection(kAtlas);
    auto own = Collection(kAtlas);
    // Both loaders name the same permanent collection before either has run, so whichever comes
    // second must notice that it is already loaded.
    auto* first = MakeLoader({own}, {shared});
    auto* second = MakeLoader({}, {shared});
    Step();
    EXPECT_EQ(LinesContaining("loading binaryatlases/"), 2);  // own and shared, once each
    ASSERT_EQ(AtlasTextureLoader::loadedPermanents().size(), 1u);
    auto texture = TextureOf(shared);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(second->isDoneLoading());

    engine::Destroy(first->gameObject());
    engine::Destroy(second->gameObject());
    Step();
    EXPECT_EQ(TextureOf(shared), texture);  // permanent: never freed
    EXPECT_EQ(TextureOf(own), nullptr);     // freed with its loader

    // A later loader of the same permanent collection does not load it again.
    MakeLoader({shared}, {shared});
    // The collection is in both lists of the new loader, yet its texture is still present, so the
    // count of decodes stays at 2.
    Step();
    EXPECT_EQ(LinesContaining("loading binaryatlases/"), 2);
}

TEST_F(AtlasTextureLoaderTest, ResumeReloadsEveryCollectionIncludingPermanentsOfOtherLoaders) {
    auto permanent = Collection(kAtlas);
    auto own = Collection(kAtlas);
    MakeLoader({}, {permanent});
    auto* loader = MakeLoader({own});
    Step();
    // Ids are kept instead of texture pointers, so the test itself does not hold the old textures
    // alive across the reload.
    auto before = TextureOf(own)->id();
    auto permanentBefore = TextureOf(permanent)->id();

    world.SetApplicationPaused(true);
    EXPECT_EQ(TextureOf(own)->id(), before);  // a pause itself reloads nothing
    // Drops the lines of the first load, so the count of 3 below covers the resume alone.
    engine::Debug::ClearCapture();
    world.SetApplicationPaused(false);
    EXPECT_TRUE(engine::Debug::Contains("checking model "));
    // No Step comes between the resume and these checks, so the reload has to finish inside the
    // call.
    EXPECT_TRUE(loader->isDoneLoading());
    EXPECT_NE(TextureOf(own)->id(), before);
    EXPECT_NE(TextureOf(permanent)->id(), permanentBefore);
    // Each resuming loader clears the class-wide list and takes every permanent one
    // known so far over, so the permanent atlas is decoded by both, the own one once.
    EXPECT_EQ(LinesContaining("loading binaryatlases/"), 3);
    // Although both loaders took the permanent collection over, it is listed once, not twice.
    EXPECT_EQ(AtlasTextureLoader::loadedPermanents().size(), 1u);
}

TEST_F(AtlasTextureLoaderTest, ResumeOnAKindleSkipsTheReloadWhateverTheCase) {
    // Capital letters are deliberate: this check ignores case, unlike the release rule above,
    // where "Kindle Fire" does not match.
    engine::SystemInfo::SetDeviceModel("Amazon Kindle Fire");
    auto c = Collection(kAtlas);
    MakeLoader({c});
    Step();
    auto before = TextureOf(c);
    world.SetApplicationPaused(false);
    EXPECT_TRUE(engine::Debug::Contains("aborting reload"));
    // The very same texture object is still there, so nothing was freed or decoded.
    EXPECT_EQ(TextureOf(c), before);
}

TEST_F(AtlasTextureLoaderTest, ResumeBeforeStartDoesNothing) {
    auto c = Collection(kAtlas);
    auto* loader = MakeLoader({c});
    // No frame has run yet, so the loader has loaded nothing and the resume must not start the
    // load early.
    world.SetApplicationPaused(false);
    EXPECT_FALSE(loader->isDoneLoading());
    EXPECT_EQ(TextureOf(c), nullptr);
}

TEST_F(AtlasTextureLoaderTest, AddLoadLoadsAtOnceAndTheTwoArgumentFormMakesItReadable) {
    // An Amazon build on an Amazon device is the one setting in which readable and released
    // textures differ.
    AtlasTextureLoader::SetPlatformSource([] { return std::make_shared<Amazon>(); });
    engine::SystemInfo::SetDeviceModel("amazon");
    auto* loader = MakeLoader({});
    Step();
    auto plain = Collection(kAtlas);
    auto editable = Collection(kAtlas);
    loader->AddLoad(plain);
    // Passing false adds the collection to the readable list, which exempts it from the release
    // and accounts for the size of 1 below.
    loader->AddLoad(editable, false);
    // A null collection is ignored and must not leave the loader stuck as not done.
    loader->AddLoad(nullptr);
    EXPECT_TRUE(loader->isDoneLoading());
    EXPECT_FALSE(TextureOf(plain)->isReadable());
    EXPECT_TRUE(TextureOf(editable)->isReadable());
    EXPECT_EQ(loader->readableCollections.size(), 1u);
}

// The description and the image are separate files, so this catches one being changed without the
// other, in size or in sprite placement.
TEST_F(AtlasTextureLoaderTest, PackagedDescriptionMatchesTheAtlasImage) {
    auto text = engine::Resources::LoadText("binaryatlases/LoaderSprites.collection.json");
    ASSERT_TRUE(text);
    auto c = SpriteCollection::LoadFromJson(*text, "LoaderSprites.collection.json");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->spriteCollectionName, kAtlas);
    // A found sprite has an id of 0 or more, so 0 counts as success.
    EXPECT_GE(c->GetSpriteIdByName("bus"), 0);
    EXPECT_GE(c->GetSpriteIdByName("white"), 0);
    MakeLoader({c});
    Step();
    EXPECT_EQ(TextureOf(c)->width(), c->atlases[0].width);
    EXPECT_EQ(TextureOf(c)->height(), c->atlases[0].height);
    // The "white" sprite's rectangle is opaque white in the image.
    const engine::SpriteDefinition* white = c->GetSprite(c->GetSpriteIdByName("white"));
    // The sample is taken two pixels inside the region's corner, clear of its edge.
    engine::Color px =
        TextureOf(c)->GetPixel(static_cast<int>(white->region.x) + 2, static_cast<int>(white->region.y) + 2);
    EXPECT_EQ(px, engine::Color(1, 1, 1, 1));
}

}  // namespace
