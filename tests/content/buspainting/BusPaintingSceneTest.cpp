// The bus-painting minigame's flow in its scene: pots, painting, the end button,
// tearing the poster off, the stored texture and the spinning bus.
#include <gtest/gtest.h>

#include "content/Build.h"
#include "content/buspainting/BusPaintingScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/flow/SaveGame.h"
#include "minigames/buspainting/ColorPot.h"
#include "minigames/buspainting/DragRotateBus.h"
#include "minigames/buspainting/EndPaintingButton.h"
#include "minigames/buspainting/Minigame6Main.h"
#include "minigames/buspainting/PaintingCanvas.h"
#include "minigames/buspainting/PosterAnimationHandler.h"
#include "minigames/painting/NativeTextureDrawer.h"
#include "tests/testing/WorldFixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Runs the real scene in fixed steps of 0.02 s, with mouse input injected at screen points
// computed from world positions. Injected input takes effect during the next Step, so each gesture
// alternates between the two.
class BusPaintingSceneTest : public WorldTest {
protected:
    void SetUp() override {
        content::RegisterBuild();
        engine::SceneManager::LoadScene(content::BusPaintingScene::kName);
        Step(1);
        main = engine::FindObjectOfType<Minigame6Main>();
        ASSERT_TRUE(main);
        canvas = main->canvas.Get();
        button = main->endButton.Get();
        ASSERT_TRUE(canvas && button);
    }

    ColorPot* Pot(const std::string& name) const {
        auto* o = engine::GameObject::Find(name);
        return o ? o->GetComponent<ColorPot>() : nullptr;
    }
    // Whether a tap can hit the object is read from its collider, which the scene's code switches
    // on and off. An object without a collider also gives false.
    static bool ColliderOn(engine::Component* c) {
        auto* col = c->GetComponent<engine::Collider>();
        return col && col->enabled();
    }
    Vector2 Screen(const Vector3& world) const {
        return Vector2(engine::Camera::main()->WorldToScreenPoint(world));
    }
    Vector2 OnPoster(float u, float v) const {
        // (u, v) across the poster, 0..1 from its bottom-left corner.
        engine::Transform* t = main->poster->transform();
        // Takes the poster's scale as its width and height and its position as its centre. A u of
        // 0.3 therefore lies 0.2 of the width to the left of the middle; a rotation of the poster
        // is not taken into account.
        const Vector3 s = t->lossyScale();
        return Screen(t->position() + Vector3((u - 0.5f) * s.x, (v - 0.5f) * s.y, 0));
    }
    void Press(Vector2 p) {
        // The pointer moves before the button goes down, so the press starts at p and not at the
        // place of the last gesture.
        engine::InputInjector::MouseMove(p);
        engine::InputInjector::MouseButton(0, true);
    }
    void Release() { engine::InputInjector::MouseButton(0, false); }
    void Tap(Vector2 p) {
        Press(p);
        // Keeps the press and the release in separate frames, so that each is seen on its own.
        Step(1);
        Release();
        Step(1);
    }
    // Waits for the pots, then picks one by a tap.
    void ChoosePot(const std::string& name) {
        // 120 steps are 2.4 s, past the 2.1 s at which the last pot lands. An earlier tap could
        // meet a pot whose collider is still off.
        Step(120);
        Tap(Screen(Pot(name)->transform()->position()));
    }
    engine::Texture2DPtr Target() const { return canvas->GetComponent<NativeTextureDrawer>()->GetTexture(); }

    // Looked up in SetUp and owned by the scene, so they hold only as long as that scene stays
    // loaded.
    Minigame6Main* main = nullptr;
    PaintingCanvas* canvas = nullptr;
    EndPaintingButton* button = nullptr;
};

TEST_F(BusPaintingSceneTest, PotsBecomeTappableWhenTheirOwnJumpEnds) {
    // Five pots, 0.3 s each: pot 0 jumps from 0 s for 1.5 s, pot 4 from 0.6 s, done at 2.1 s.
    Step(1);  // the starts: every pot off
    ColorPot* first = Pot("PotRed");
    ColorPot* last = Pot("PotEraser");
    EXPECT_FALSE(ColliderOn(first));
    int frames = 0;
    while (!ColliderOn(first) && frames < 200) {
        Step(1);
        ++frames;
    }
    // 1.5 s are 75 steps. The margin of two and a half steps allows for the frames used before
    // counting started.
    EXPECT_NEAR(frames * kFrameDt, 1.5f, 2.5f * kFrameDt);
    EXPECT_FALSE(ColliderOn(last));
    Step(28);  // 0.56 s later: still jumping
    EXPECT_FALSE(ColliderOn(last));
    // Four more steps bring the time since the first pot landed to about 0.64 s, just past the 0.6
    // s by which the last pot started later.
    Step(4);
    EXPECT_TRUE(ColliderOn(last));
}

TEST_F(BusPaintingSceneTest, ATapSelectsAPotAndHandsItsBrushToTheCanvas) {
    ChoosePot("PotBlue");
    ColorPot* blue = Pot("PotBlue");
    EXPECT_TRUE(blue->selected);
    EXPECT_EQ(canvas->mode, PaintingCanvas::PaintingMode::painting);
    EXPECT_EQ(canvas->painting->stamp, blue->brush);
    // Gives the pot 0.4 s to finish rising before its height is measured against the place it
    // started from.
    Step(20);
    const float raised = blue->transform()->position().y;
    EXPECT_NEAR(raised - blue->initialPosition.y, ColorPot::RISE_HEIGHT, 1e-3f);

    // Tapping it again changes nothing; another pot takes over and the first goes down.
    Tap(Screen(blue->transform()->position()));
    EXPECT_TRUE(blue->selected);
    Tap(Screen(Pot("PotEraser")->transform()->position()));
    EXPECT_FALSE(blue->selected);
    EXPECT_TRUE(Pot("PotEraser")->selected);
    // The eraser is chosen like any other pot; what differs is the mode it puts the canvas in.
    EXPECT_EQ(canvas->mode, PaintingCanvas::PaintingMode::erasing);
    Step(20);
    EXPECT_NEAR(blue->transform()->position().y, blue->initialPosition.y, 1e-3f);
}

TEST_F(BusPaintingSceneTest, AShortTapOnThePosterBringsTheEndButtonOnRelease) {
    ChoosePot("PotRed");
    const float x0 = button->transform()->position().x;
    EXPECT_FALSE(ColliderOn(button));
    Press(OnPoster(0.3f, 0.5f));
    Step(2);
    // Two steps are only 0.04 s of contact, so the canvas does not count as edited yet. Here it is
    // the release that does it.
    EXPECT_FALSE(canvas->isEdited);
    Release();
    Step(1);
    EXPECT_TRUE(canvas->isEdited);
    EXPECT_TRUE(button->isShown);
    EXPECT_TRUE(button->shakeActivated);
    EXPECT_TRUE(ColliderOn(button));
    // The button slides in by 2 units along x; 30 steps, 0.6 s, are enough for it to arrive.
    Step(30);
    EXPECT_NEAR(button->transform()->position().x, x0 + 2.0f, 1e-3f);
}

TEST_F(BusPaintingSceneTest, PaintingForTwoSecondsBringsTheButtonBeforeTheFingerLifts) {
    ChoosePot("PotGreen");
    // A copy of the texels from before the stroke, since the texture itself is painted on in
    // place.
    const auto before = Target()->GetPixels32();
    Press(OnPoster(0.2f, 0.5f));
    Step(1);
    for (int i = 0; i < 95; ++i) {  // 1.9 s, moving across the poster
        // The last of the 95 positions is 0.2 + 0.006 * 94 = 0.764, so the pointer stays on the
        // poster for the whole stroke.
        engine::InputInjector::MouseMove(OnPoster(0.2f + 0.006f * i, 0.5f));
        Step(1);
    }
    EXPECT_FALSE(canvas->isEdited);
    // Carries the contact from about 1.9 s past the 2 s mark while the button is still held down.
    Step(10);
    EXPECT_TRUE(canvas->isEdited) << "after 2 s of painting";
    EXPECT_NE(Target()->GetPixels32(), before) << "the stroke is on the poster";
    Release();
    Step(1);
    EXPECT_TRUE(button->isShown);
}

TEST_F(BusPaintingSceneTest, TearingThePosterOffResetsTheCanvas) {
    ChoosePot("PotRed");
    Press(OnPoster(0.3f, 0.5f));
    Step(1);
    engine::InputInjector::MouseMove(OnPoster(0.7f, 0.5f));
    Step(2);
    Release();
    Step(3);
    ASSERT_TRUE(canvas->isEdited);
    // Makes sure there is paint to remove; without it the comparison with the clean poster at the
    // end would prove nothing.
    ASSERT_NE(Target()->GetPixels32(), canvas->origTexture->GetPixels32());

    // Hold the corner, let go: the tear runs, the button is off meanwhile.
    engine::GameObject* corner = engine::GameObject::Find("TearingArea");
    Tap(Screen(corner->transform()->position()));
    PosterAnimationHandler* handler = main->animationHandler.Get();
    EXPECT_TRUE(handler->teared);
    EXPECT_FALSE(ColliderOn(button));
    EXPECT_FALSE(button->shakeActivated);
    Step(60);  // the tear clip (0.9 s) ends: a fresh poster comes in from above
    EXPECT_FALSE(handler->teared);
    EXPECT_FALSE(canvas->isEdited);
    Step(60);  // its 1 s move, then one frame to show the copy
    EXPECT_NEAR(glm::length(main->poster->transform()->position() - main->canvasInitialPosition), 0.0f,
                1e-3f);
    EXPECT_TRUE(ColliderOn(button)) << "tappable again without painting";
    // Compares texels this time, as the canvas paints on a texture of its own and must only look
    // like the original.
    EXPECT_EQ(Target()->GetPixels32(), canvas->origTexture->GetPixels32())
        << "painting starts from the clean poster";
}

TEST_F(BusPaintingSceneTest, TheEndButtonPutsThePictureOnTheBusAndStoresIt) {
    ChoosePot("PotPurple");
    Press(OnPoster(0.3f, 0.4f));
    Step(1);
    engine::InputInjector::MouseMove(OnPoster(0.8f, 0.6f));
    Step(2);
    Release();
    // The button needs time to slide in, because the tap below aims at the place where it is at
    // that moment.
    Step(40);
    // Drops earlier log lines, so the saving message found at the end must come after this point.
    engine::Debug::ClearCapture();
    Tap(Screen(button->transform()->position()));
    EXPECT_FALSE(ColliderOn(button));
    engine::GameObject* outside = engine::GameObject::Find("3D_bus_outside");
    ASSERT_TRUE(outside);
    // The bus shows the very texture that was painted on, not a copy of it.
    EXPECT_EQ(outside->GetComponent<engine::Renderer>()->material()->mainTexture(), Target());
    EXPECT_EQ(canvas->CustomizedTexture(), Target());
    // Nothing is stored at the tap itself. 260 steps are 5.2 s, which covers the delay of 5 s.
    EXPECT_FALSE(SaveGame::GetBusTexture());
    Step(260);  // "EndGame" 5 s later
    ASSERT_EQ(SaveGame::GetBusTexture(), Target());
    // The driving scene uses this texture after the minigame's scene is gone, so it has to outlive
    // the load.
    EXPECT_TRUE(SaveGame::GetBusTexture()->keepAcrossLoads());
    EXPECT_TRUE(engine::Debug::Contains("Saving bus texture 512,256"));
}

TEST_F(BusPaintingSceneTest, AFlickSpinsTheBusWhichSlowsToAStop) {
    DragRotateBus* spin = engine::FindObjectOfType<DragRotateBus>();
    ASSERT_TRUE(spin);
    const Vector3 bus = spin->transform()->position();
    Press(Screen(bus));
    Step(1, 1.0f / 60);
    // A tenth of the screen's height to the right (the x is scaled by height / width).
    engine::InputInjector::MouseMove(Screen(bus) + Vector2(0.1f * 1024.0f, 0));
    Step(1, 1.0f / 60);
    Release();
    Step(1, 1.0f / 60);
    // Only the size of the speed is checked, so the direction of the spin is left open.
    EXPECT_NEAR(std::abs(spin->speed), 180.0f, 2.0f) << "clamped";
    Step(60, 1.0f / 60);
    // One second takes the speed from 180 to 90. The other 90 need 60 more steps at the same rate,
    // and the 70 below leave ten to spare.
    EXPECT_NEAR(std::abs(spin->speed), 90.0f, 2.0f);
    Step(70, 1.0f / 60);
    // Exactly zero: the slowdown has to stop there and not swing over into the other direction.
    EXPECT_EQ(spin->speed, 0.0f);
}

}  // namespace
