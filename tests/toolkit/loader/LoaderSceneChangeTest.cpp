// A scene change through the build's own overlay ("loader") and "empty" scenes,
// between two small scenes made here, on fixed frames as a headless run makes them.
#include <gtest/gtest.h>

#include "content/Build.h"
#include "content/scenes/LoaderScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/sprite2d/Sprite.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/atlas/AtlasTextureLoader.h"
#include "toolkit/loader/LoaderSplash.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

// Build function for both test scenes. The marker becomes the cube's name, by which the tests
// later tell which scene is in the world.
void BuildScene(const char* marker, const engine::Color& colour, bool withAtlas) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform()->SetPosition({0, 1, -5});
    engine::CreatePrimitive(engine::PrimitiveType::Cube, colour, marker);
    if (!withAtlas)
        return;
    // If the file cannot be read, sprites stays null and the sign is made without a sprite or an
    // atlas loader.
    auto text = engine::Resources::LoadText("binaryatlases/LoaderSprites.collection.json");
    auto sprites = text ? engine::SpriteCollection::LoadFromJson(*text, "test") : nullptr;
    GameObject* bus = GameObject::Create("bus sign");
    if (sprites) {
        bus->AddComponent<engine::Sprite>()->SetSprite(sprites, sprites->GetSpriteIdByName("bus"));
        // The loader gets the same collection as the sprite, so the texture it loads appears in
        // the material that the sprite shows.
        GameObject::Create("atlases")->AddComponent<AtlasTextureLoader>()->collectionsToLoad.push_back(
            sprites);
    }
}

class LoaderSceneChangeTest : public WorldTest {
protected:
    LoaderSceneChangeTest() {
        content::RegisterBuild();
        // The functions run each time their scene is loaded, not here, so going back to "first"
        // builds a new cube.
        SceneManager::AddToBuild("first", [] { BuildScene("first cube", engine::Color(1, 0, 0), false); });
        SceneManager::AddToBuild("second", [] { BuildScene("second cube", engine::Color(0, 0, 1), true); });
        SceneManager::LoadScene("first");
        // The load takes effect within a frame; after this step the first scene is in place for
        // the test.
        Step();
    }

    // Gathers what was seen over all frames of one change. One bad frame is enough to flip
    // busCameraActive to true or coverHeldWhileLoading to false, and neither flips back. frames
    // stays -1 if the change does not finish.
    struct Watch {
        int frames = -1;
        bool busCameraActive = false;
        bool coverHeldWhileLoading = true;
        bool overlaySeen = false;
        int overlayAtlasWidth = 0;
        float logoScale = 0;
    };

    // Starts a change and inspects the overlay after each frame. Objects are looked up afresh
    // every time, because a step may have destroyed the overlay and any pointer kept from the
    // frame before.
    Watch Change(const std::string& to) {
        Watch w;
        LoaderSplash::LoadScene(to);
        for (int i = 1; i <= 600; ++i) {  // 10 s at 60 frames a second
            Step(1, 1.0f / 60);
            if (GameObject* overlay = GameObject::Find("loader")) {
                w.overlaySeen = true;
                engine::Transform* t = overlay->transform();
                if (engine::Transform* cam = t->Find("buscamera"))
                    w.busCameraActive |= cam->gameObject()->activeSelf();
                auto* controller = overlay->GetComponent<LoaderSplash>();
                // The cover may move during the in- and out-animations. In the states between them
                // it has to sit at exactly y = 0, or the exchange of scenes would show behind it.
                if (controller && controller->state != LoaderState::AnimatingIn &&
                    controller->state != LoaderState::AnimatingOut)
                    w.coverHeldWhileLoading &= t->Find("whitebackground")->localPosition().y == 0.0f;
                if (engine::Transform* bus = t->Find("Sprite/bus")) {
                    auto* sprite = bus->gameObject()->GetComponent<engine::Sprite>();
                    // The atlas texture may arrive some frames after the sprite, so the width is
                    // noted whenever there is a texture and stays 0 if none ever shows.
                    if (sprite && sprite->collection() && sprite->collection()->materials[0]->mainTexture())
                        w.overlayAtlasWidth = sprite->collection()->materials[0]->mainTexture()->width();
                    // Keeps the largest scale seen, so the test can ask for the peak without
                    // knowing its frame.
                    w.logoScale = std::max(w.logoScale, t->Find("Sprite")->localScale().x);
                }
            }
            // The flag can be down while the overlay object still exists, so both have to be gone
            // before the change counts as finished.
            if (!LoaderSplash::IsLoading() && !GameObject::Find("loader")) {
                w.frames = i;
                break;
            }
        }
        return w;
    }
};

TEST_F(LoaderSceneChangeTest, ChangesBetweenTwoScenesThroughTheOverlayAndBack) {
    Watch there = Change("second");
    ASSERT_GT(there.frames, 0) << "the change did not finish in 10 s";
    EXPECT_TRUE(there.overlaySeen);
    EXPECT_FALSE(there.busCameraActive);
    EXPECT_TRUE(there.coverHeldWhileLoading);
    EXPECT_EQ(there.overlayAtlasWidth, 128);
    EXPECT_FLOAT_EQ(there.logoScale, 3.0f);
    EXPECT_TRUE(SceneManager::IsLoaded("second"));
    EXPECT_FALSE(SceneManager::IsLoaded("first"));
    // The two helper scenes serve as stopovers and have to be unloaded by now, or they would pile
    // up with each change.
    EXPECT_FALSE(SceneManager::IsLoaded("empty"));
    EXPECT_FALSE(SceneManager::IsLoaded("loader"));
    EXPECT_NE(GameObject::Find("second cube"), nullptr);
    EXPECT_EQ(GameObject::Find("first cube"), nullptr);
    // The new scene's own atlas is in place once the overlay has gone.
    auto* sign = GameObject::Find("bus sign")->GetComponent<engine::Sprite>();
    ASSERT_NE(sign->collection()->materials[0]->mainTexture(), nullptr);
    EXPECT_EQ(sign->collection()->materials[0]->mainTexture()->height(), 128);
    EXPECT_TRUE(engine::Debug::Contains("Start loader"));
    EXPECT_TRUE(engine::Debug::Contains("fade start"));

    Watch back = Change("first");
    ASSERT_GT(back.frames, 0);
    EXPECT_NE(GameObject::Find("first cube"), nullptr);
    EXPECT_EQ(GameObject::Find("second cube"), nullptr);
    // The log is not cleared between the two changes, so these counts cover both of them.
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Exception), 0);
}

TEST_F(LoaderSceneChangeTest, OverlayAndEmptySceneComeAfterTheSandboxInTheBuild) {
    int sandbox = -1, loader = -1, empty = -1;
    for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i) {
        const std::string name = SceneManager::NameOfBuildIndex(i);
        if (name == "sandbox")
            sandbox = i;
        if (name == content::LoaderScene::kName)
            loader = i;
        if (name == "empty")
            empty = i;
    }
    // -1 stands for "not found". With the sandbox at 0 or above, the two comparisons below also
    // prove that the other scenes were found.
    ASSERT_GE(sandbox, 0);
    EXPECT_GT(loader, sandbox);
    EXPECT_GT(empty, loader);
}

}  // namespace
