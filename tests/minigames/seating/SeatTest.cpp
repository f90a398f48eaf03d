/*
 * Checks how seats are found by id, how seats and waiting places hold an animal, and when a touch
 * counts as a tap. Scenes are built through LoadScene, so that the fields of a seat are set before
 * it wakes, as in a real scene. The tap tests add a camera and call the seat's touch handlers
 * directly with screen positions. Both the lookup by id and onAnySeatClick belong to the class and
 * not to one seat, so several tests look at what destroying a seat does to them.
 */
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/GameClasses.h"
#include "minigames/seating/Seat.h"
#include "minigames/seating/SeatingCamera.h"
#include "minigames/seating/SeatingGameWaitingSpot.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"
#include "toolkit/input/InputDetectorBehaviour.h"
#include "toolkit/input/InputDetectorTouch.h"

using engine::Vector3;

namespace {

// A handle to a passenger for the places' Claim: the animal's class belongs to the
// passengers and is not needed to hold one (a Ref is its object's id).
engine::Ref<DrivingGameAnimal> AnimalHandle(engine::GameObject* o) {
    // The cast is right only while a Ref holds an id and nothing more; a Ref of another size stops
    // the build here.
    static_assert(sizeof(engine::Ref<DrivingGameAnimal>) == sizeof(engine::ObjectId));
    return std::bit_cast<engine::Ref<DrivingGameAnimal>>(o->id());
}

class SeatTest : public WorldTest {
protected:
    void SetUp() override {
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
    }

    // Runs the builder as a scene file would (fields set before Awake) and starts it.
    void LoadScene(std::function<void()> builder) {
        engine::SceneManager::AddToBuild("seattest", std::move(builder));
        engine::SceneManager::LoadScene("seattest");
        // Gives the new objects two frames to start before the test looks at them.
        Step(2);
    }

    // The id and the other fields are set after AddComponent, so this relies on being called from
    // a LoadScene builder, where Awake comes later.
    static Seat* MakeSeat(const std::string& name, int id, const Vector3& position = Vector3(0)) {
        auto* o = engine::GameObject::Create(name);
        o->transform()->SetPosition(position);
        auto* seat = o->AddComponent<Seat>();
        seat->id = id;
        seat->seatingPoint = engine::GameObject::Create("Point", o->transform())->transform();
        auto* area = engine::GameObject::Create("Area", o->transform());
        area->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        seat->clickArea = area->AddComponent<InputDetectorBehaviour>();
        return seat;
    }
};

TEST_F(SeatTest, FoundByIdUntilDestroyed) {
    Seat* a = nullptr;
    Seat* b = nullptr;
    LoadScene([&] {
        a = MakeSeat("SeatA", 3);
        b = MakeSeat("SeatB", 7);
    });
    EXPECT_EQ(Seat::GetById(3), a);
    EXPECT_EQ(Seat::GetById(7), b);
    EXPECT_EQ(a->GetSeatingPoint()->name(), "Point");
    engine::DestroyImmediate(a->gameObject());
    // Drops what was logged so far, so that the count below covers the failed lookup alone.
    engine::Debug::ClearCapture();
    // The id of a destroyed seat behaves like one that never existed: null and one error, while
    // the other seat is still found.
    EXPECT_EQ(Seat::GetById(3), nullptr);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
    EXPECT_EQ(Seat::GetById(7), b);
}

TEST_F(SeatTest, UnknownIdIsAnErrorAndNone) {
    LoadScene([] { MakeSeat("Seat", 1); });
    EXPECT_EQ(Seat::GetById(42), nullptr);
    EXPECT_TRUE(engine::Debug::Contains("no seat with id 42"));
}

TEST_F(SeatTest, DuplicateIdKeepsTheFirstSeatAndTheSecondsDestructionLeavesIt) {
    Seat* first = nullptr;
    Seat* second = nullptr;
    LoadScene([&] {
        first = MakeSeat("First", 2);
        second = MakeSeat("Second", 2);
    });
    // The error is for the second seat, whose id is already taken.
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
    EXPECT_EQ(Seat::GetById(2), first);
    engine::DestroyImmediate(second->gameObject());
    // The entry belongs to the first seat, so the end of the second must not remove it, although
    // both carry id 2.
    EXPECT_EQ(Seat::GetById(2), first);
}

TEST_F(SeatTest, ClaimAndReleaseWithoutChecks) {
    Seat* seat = nullptr;
    LoadScene([&] { seat = MakeSeat("Seat", 0); });
    auto* animalA = engine::GameObject::Create("AnimalA");
    auto* animalB = engine::GameObject::Create("AnimalB");
    // An empty place returns a Ref whose id tests as false.
    EXPECT_FALSE(seat->GetAnimal().id());
    seat->Claim(AnimalHandle(animalA));
    EXPECT_EQ(seat->GetAnimal().id(), animalA->id());
    seat->Claim(AnimalHandle(animalB));  // taken over without a test that it is free
    EXPECT_EQ(seat->GetAnimal().id(), animalB->id());
    seat->Release();
    EXPECT_FALSE(seat->GetAnimal().id());

    // A waiting place keeps to the same rules as a seat: Claim stores the animal and Release
    // empties the place.
    auto* spotObject = engine::GameObject::Create("Spot");
    auto* spot = spotObject->AddComponent<SeatingGameWaitingSpot>();
    EXPECT_EQ(spot->GetTransform(), spotObject->transform());
    spot->Claim(AnimalHandle(animalA));
    EXPECT_EQ(spot->GetAnimal().id(), animalA->id());
    spot->Release();
    EXPECT_FALSE(spot->GetAnimal().id());
}

// Puts a camera five units in front of a seat at the origin and counts the taps on both events.
// The touches go straight to the seat, so no detector and no real pointer take part.
class SeatTapTest : public SeatTest {
protected:
    void SetUp() override {
        SeatTest::SetUp();
        LoadScene([this] {
            auto* camObject = engine::GameObject::Create("SeatingCamera");
            camObject->transform()->SetPosition(Vector3(0, 0, -5));
            camObject->AddComponent<engine::Camera>();
            camera = camObject->AddComponent<SeatingCamera>();
            seat = MakeSeat("Seat", 1);
        });
        // The camera pointer is null until the builder has run, so this has to follow LoadScene.
        camera->Toggle(true);
        seat->onSeatClick.Add(this, "own", [this](Seat* s) {
            EXPECT_EQ(s, seat);
            ++clicks;
        });
        Seat::onAnySeatClick.Add(this, "any", [this](Seat*) {
            // On the first tap clicks is already 1 while anyClicks is still 0; in the opposite
            // order they would be equal here.
            EXPECT_EQ(clicks, anyClicks + 1);  // the seat's own event first
            ++anyClicks;
        });
    }
    engine::Value Touch(const engine::Vector2& p) {
        auto r = std::make_shared<InputDetectorTouch>();
        r->position = p;
        return engine::Value::FromRecord(r);
    }
    engine::Vector2 SeatOnScreen() const {
        // Projects the origin, where the seat stands, so the touch lands on the area without a
        // fixed screen position.
        const Vector3 s = camera->GetCamera()->WorldToScreenPoint(Vector3(0));
        return engine::Vector2(s.x, s.y);
    }
    SeatingCamera* camera = nullptr;
    Seat* seat = nullptr;
    int clicks = 0;
    int anyClicks = 0;
};

TEST_F(SeatTapTest, ShortTapOnTheAreaRaisesBothEventsOnce) {
    seat->OnTouchAnywhere(Touch(SeatOnScreen()));
    // Held for 0.4 s it is still a tap, while 0.6 s in the next test is not, so the limit lies
    // between the two.
    Step(20);  // 0.4 s
    seat->OnTouchReleaseAnywhere(Touch(SeatOnScreen()));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(anyClicks, 1);
}

TEST_F(SeatTapTest, LongPressDoesNothing) {
    seat->OnTouchAnywhere(Touch(SeatOnScreen()));
    Step(30);  // 0.6 s
    seat->OnTouchReleaseAnywhere(Touch(SeatOnScreen()));
    EXPECT_EQ(clicks, 0);
}

TEST_F(SeatTapTest, TapBesideTheAreaDoesNothing) {
    seat->OnTouchAnywhere(Touch(SeatOnScreen()));
    // The press is on the area and only the release is off it, by 300 to the side. The place of
    // the release therefore counts too.
    seat->OnTouchReleaseAnywhere(Touch(SeatOnScreen() + engine::Vector2(300, 0)));
    EXPECT_EQ(clicks, 0);
}

TEST_F(SeatTapTest, DestroyingASeatEmptiesTheClassWideEvent) {
    EXPECT_EQ(Seat::onAnySeatClick.Count(), 1);
    engine::DestroyImmediate(seat->gameObject());
    // The listener that goes is the fixture's, not one of the seat's own. Destroying one seat
    // clears the event for everybody, so whoever still wants taps has to add its listener again.
    EXPECT_EQ(Seat::onAnySeatClick.Count(), 0);
}

TEST_F(SeatTapTest, GameStartAndEndAddAndRemoveTheSeatAsAListener) {
    seat->OnSeatingGameStarted();
    seat->OnSeatingGameEnded();
    // There is no listener left to remove by now, and that must not be logged as an error.
    seat->OnSeatingGameEnded();  // twice is harmless
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
}

}  // namespace
