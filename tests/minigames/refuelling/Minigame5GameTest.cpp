/*
 * Plays the refuelling scene from the arrival of the bus to the loader splash, with touches sent
 * as messages straight to the buttons. SetUp loads the scene and waits until the bus has driven up
 * and the hose is plugged in, and the tests go on from there. The first press picks the fuel and
 * runs the bar, a release stops it, the face of the bus reacts to both, and a full bar takes the
 * pump out of service. Many of these changes come with a delay, so the waits between the calls are
 * part of what is checked.
 */
#include "minigames/refuelling/Minigame5Game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/Build.h"
#include "content/minigames/GasScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/scenery/BusFace.h"
#include "minigames/refuelling/EmptyBus.h"
#include "minigames/refuelling/GasButton.h"
#include "minigames/refuelling/GasPump.h"
#include "minigames/refuelling/LevelBar.h"
#include "minigames/refuelling/Pipe.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/input/InputDetectorBehaviour.h"
#include "toolkit/input/InputDetectorTouch.h"
#include "toolkit/loader/LoaderSplash.h"

using Color = GasButton::ColorID;

namespace {

class RefuellingTest : public WorldTest {
protected:
    void SetUp() override {
        engine::Application::SetPlatform(engine::Application::Platform::Desktop);
        content::RegisterBuild();
        engine::SceneManager::LoadScene(content::GasScene::kName);
        Step(2);
        // These pointers belong to the scene just loaded, so a test that calls SetUp again gets
        // them replaced along with it.
        game = engine::FindObjectOfType<Minigame5Game>();
        ASSERT_NE(game, nullptr);
        pump = game->pump.Get();
        bar = game->bar.Get();
        bus = game->bus.Get();
        Seconds(EmptyBus::kMoveTime + 1.1f);  // drive up, plug in
    }
    void Seconds(float s) { Step(static_cast<int>(std::lround(s / kFrameDt))); }
    // Gives null for a colour that no button has. Press, Release and AddColor use the result
    // unchecked, so they need a colour that is on the pump.
    GasButton* Button(Color id) const {
        for (auto& b : pump->buttons)
            if (b->colorID == id)
                return b.Get();
        return nullptr;
    }
    // The source tells what the finger is over: a button's detector, or null for the background.
    static engine::Value Touch(int finger, InputDetectorBehaviour* source = nullptr) {
        auto rec = std::make_shared<InputDetectorTouch>();
        rec->fingerId = finger;
        rec->source = source;
        return engine::Value::FromRecord(rec);
    }
    void Press(Color id, int finger = 0) { Button(id)->gameObject()->SendMessage("OnTouch", Touch(finger)); }
    void Release(Color id, int finger = 0) {
        Button(id)->gameObject()->SendMessage("OnTouchReleaseAnywhere", Touch(finger));
    }
    engine::Color AddColor(Color id) const {
        return Button(id)->GetComponent<engine::Renderer>()->material()->GetColor(GasButton::kColorProperty);
    }

    Minigame5Game* game = nullptr;
    GasPump* pump = nullptr;
    LevelBar* bar = nullptr;
    EmptyBus* bus = nullptr;
};

TEST_F(RefuellingTest, TheBusStandsAtThePumpAndTheButtonsBlinkOnceTheHoseIsIn) {
    EXPECT_LT(engine::Vec3::Distance(bus->transform()->position(), game->busMovePoint), 1e-3f);
    EXPECT_TRUE(pump->inService);
    for (auto& b : pump->buttons) EXPECT_TRUE(b->GetComponent<engine::Collider>()->enabled());
    // Blinks together once a second, bright for half of it.
    bool sawBright = false;
    // At 0.02 s a frame, 60 frames last 1.2 s. That is longer than one blink, so the bright half
    // is met wherever the blink starts.
    for (int i = 0; i < 60; ++i) {
        Step();
        if (AddColor(Color::red) == Button(Color::red)->brightColor)
            sawBright = true;
    }
    EXPECT_TRUE(sawBright);
}

TEST_F(RefuellingTest, TheFirstColourPressedIsTheFuelWhateverItIs) {
    // (first press, later press, does the later one fill?)
    struct Case {
        Color first, later;
        bool fills;
    };
    const Case cases[] = {{Color::yellow, Color::yellow, true}, {Color::green, Color::red, false}};
    for (const Case& c : cases) {
        // The choice of fuel sticks, so each case starts from a freshly loaded scene, in addition
        // to the SetUp that gtest has already run.
        SetUp();
        Press(c.first);
        EXPECT_EQ(pump->gasSelected, c.first);
        EXPECT_TRUE(bar->isFilling);
        EXPECT_EQ(AddColor(c.first), Button(c.first)->brightColor) << "held bright";
        Seconds(0.5f);
        Release(c.first);
        // The bar runs on for a moment after a release; a second lets it stop, so that the time
        // read below is final.
        Seconds(1.0f);
        EXPECT_FALSE(bar->isFilling);
        const float spent = bar->timeSpent;
        Press(c.later);
        Seconds(0.5f);
        EXPECT_EQ(bar->isFilling, c.fills) << static_cast<int>(c.later);
        Release(c.later);
        Seconds(1.0f);
        // Yellow after yellow adds to the time spent, while red after green leaves it as it was.
        EXPECT_EQ(bar->timeSpent > spent, c.fills);
    }
}

TEST_F(RefuellingTest, LettingGoOfTheWrongColourMakesTheBusSadAndClosesTheHose) {
    Press(Color::red);
    Seconds(0.5f);  // happy after 0.25 s
    EXPECT_EQ(bus->face->state, BusState::happy);
    Release(Color::red);
    Seconds(1.0f);
    // Red is the fuel by now, which makes green the wrong colour. The hose closes on the release
    // itself, with no frame in between, while the face is given 0.1 s to change.
    Press(Color::green);
    Release(Color::green);
    EXPECT_EQ(pump->pipe->currentClip(), "pipe_close");
    Seconds(0.1f);
    EXPECT_EQ(bus->face->state, BusState::sad);
}

TEST_F(RefuellingTest, APressShorterThanAQuarterSecondLeavesTheFaceAlone) {
    const BusState before = bus->face->state;
    Press(Color::red);
    Seconds(0.1f);
    Release(Color::red);
    // Waits well past the quarter second counted from the press, to show that the release left no
    // change of face pending.
    Seconds(0.5f);
    EXPECT_EQ(bus->face->state, before);
}

TEST_F(RefuellingTest, OnlyThePressingFingerSlidingOffOntoTheBackgroundLetsGo) {
    // The button remembers the finger that pressed it, here 2, and goes back to -1 when it is let
    // go.
    Press(Color::red, 2);
    GasButton* red = Button(Color::red);
    red->gameObject()->SendMessage("OnTouchMoveAnywhere", Touch(5));
    EXPECT_EQ(red->fingerId, 2) << "another finger moving over the background";
    red->gameObject()->SendMessage("OnTouchMoveAnywhere",
                                   Touch(2, red->GetComponent<InputDetectorBehaviour>()));
    EXPECT_EQ(red->fingerId, 2) << "still over a button";
    // The right finger with no source counts as a release, so the finger is forgotten and the
    // colour returns to the default.
    red->gameObject()->SendMessage("OnTouchMoveAnywhere", Touch(2));
    EXPECT_EQ(red->fingerId, -1);
    EXPECT_EQ(AddColor(Color::red), red->defaultColor);
}

TEST_F(RefuellingTest, AFullTankBringsApplauseUnplugsAndLeavesFiveSecondsLater) {
    Press(Color::green);
    // The extra 0.1 s makes up for rounding, so that the last frame of filling has surely run.
    Seconds(bar->timeToFill + 0.1f);
    EXPECT_TRUE(bar->IsFull());
    EXPECT_TRUE(game->applaudSound->isPlaying());
    EXPECT_FALSE(pump->inService);
    EXPECT_EQ(pump->pipe->currentClip(), "pipe_out");
    for (auto& b : pump->buttons) EXPECT_FALSE(b->GetComponent<engine::Collider>()->enabled());
    // The colliders are off, but a message sent straight to the object still reaches the button.
    Release(Color::green);  // later releases do nothing
    EXPECT_EQ(pump->pipe->currentClip(), "pipe_out");
    // The five seconds run from the moment the tank is full, about 0.1 s before these checks. 0.1
    // + 4.8 = 4.9 s is just short of them, and 0.3 s more makes 5.2 s.
    Seconds(4.8f);
    EXPECT_FALSE(LoaderSplash::IsLoading());
    Seconds(0.3f);
    EXPECT_TRUE(LoaderSplash::IsLoading());
}

}  // namespace
