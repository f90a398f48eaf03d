/*
 * Runs the same checks over the different stop signs through a table of lambdas, so that one test
 * body can drive signs of unrelated types. Touch() and Leave() raise a situation's events by hand,
 * and the sign answers by moving between the states Out and In; a tap arrives as an OnTouch
 * message and makes the sign pull the bus into the situation it remembers. In each round make()
 * comes first, then Start(), and the sign is destroyed at the end so that it does not answer in
 * the next round.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "game/situations/BusStop.h"
#include "game/situations/BusStopSign.h"
#include "game/situations/NewBusStopSign.h"
#include "game/situations/NormalStopSign.h"
#include "game/situations/StopSituation.h"
#include "tests/game/passengers/PassengerFixture.h"

namespace passenger_test {
namespace {

using engine::GameObject;
using SignState = stop_sign::State;

// One short clip serves for both in and out, since the tests read the sign's state and not its
// pose.
std::shared_ptr<engine::AnimationClip> Clip(const char* name) {
    auto c = engine::AnimationClip::Create(name);
    c->SetCurve("", "localScale.x", engine::AnimationCurve::Linear({{0, 0}, {0.2f, 1}}));
    return c;
}

// The lamp is a child of the sign; blinking shows as its renderer being switched on and off.
engine::Renderer* Lamp(GameObject* parent) {
    GameObject* g =
        engine::CreatePrimitive(engine::PrimitiveType::Sphere, engine::Color(1, 1, 0, 1), "Light");
    g->transform()->SetParent(parent->transform(), false);
    return g->GetComponent<engine::Renderer>();
}

// The operations every sign has, so that one table drives all three.
struct SignUnderTest {
    const char* name;
    // Must run before the functions below: it stores the new sign in the fixture, where they look
    // it up.
    std::function<GameObject*()> make;
    std::function<SignState()> state;
    std::function<bool()> clicked;
    std::function<engine::Renderer*()> light;  // none for the plain sign
    bool collider;                             // switched with the sign
    // True where a situation with dontWaitForStop set leaves the sign out.
    bool ignoresDontWait;
};

class StopSignTest : public PassengerTest {
public:
    void SetUp() override {
        MakeBus();
        MakeSeatingGame();
        MakePool(1, 1);
        stop = MakeStop(1, 2);
    }
    // The collider and the animation go on first, so they are already there when the sign
    // component is added.
    GameObject* SignObject(const char* name) {
        GameObject* g = GameObject::Create(name);
        g->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        g->AddComponent<engine::Animation>();
        return g;
    }
    StopSituation* Situation(int i) { return stop->situations[static_cast<size_t>(i)].Get(); }
    BusStop* stop = nullptr;
    BusStopSign* busSign = nullptr;
    NewBusStopSign* newSign = nullptr;
    NormalStopSign* normalSign = nullptr;

    // The lambdas capture the fixture and not a sign, so they read the pointers as make() last set
    // them; before that the pointers are null.
    std::vector<SignUnderTest> Signs() {
        return {
            {"BusStopSign",
             [this] {
                 GameObject* g = SignObject("BusStopSign");
                 busSign = g->AddComponent<BusStopSign>();
                 busSign->kind = BusStopSign::Kind::BusStop;
                 busSign->inClip = Clip("in");
                 busSign->outClip = Clip("out");
                 busSign->light = Lamp(g);
                 return g;
             },
             [this] { return busSign->state; }, [this] { return busSign->clicked; },
             [this] { return busSign->light.Get(); }, true, true},
            {"NewBusStopSign",
             [this] {
                 GameObject* g = SignObject("NewBusStopSign");
                 newSign = g->AddComponent<NewBusStopSign>();
                 newSign->inClip = Clip("in");
                 newSign->outClip = Clip("out");
                 newSign->light = Lamp(g);
                 return g;
             },
             [this] { return newSign->state; }, [this] { return newSign->clicked; },
             [this] { return newSign->light.Get(); }, true, true},
            {"NormalStopSign",
             [this] {
                 GameObject* g = SignObject("NormalStopSign");
                 normalSign = g->AddComponent<NormalStopSign>();
                 normalSign->inClip = Clip("in");
                 normalSign->outClip = Clip("out");
                 return g;
             },
             [this] { return normalSign->state; }, [this] { return normalSign->clicked; },
             [] { return static_cast<engine::Renderer*>(nullptr); }, false, false},
        };
    }
    // The situation events as the situation raises them (per object, then the twin).
    static void Touch(StopSituation* s) {
        // Raises both events, so a sign hears the touch whether it listens to one situation or to
        // the class-wide twin.
        s->onBusTouch.Raise(s);
        StopSituation::onBusTouchAny.Raise(s);
    }
    static void Leave(StopSituation* s) {
        s->onBusLeave.Raise(s);
        StopSituation::onBusLeaveAny.Raise(s);
    }
};

TEST_F(StopSignTest, EachSignShowsOnEntryPullsInOnTheFirstTapAndHidesOnLeaving) {
    for (const SignUnderTest& t : Signs()) {
        SCOPED_TRACE(t.name);
        GameObject* sign = t.make();
        Start();
        auto* collider = sign->GetComponent<engine::BoxCollider>();
        EXPECT_EQ(t.state(), SignState::Out);
        if (t.collider) {
            EXPECT_FALSE(collider->enabled());
        }
        Touch(Situation(0));
        EXPECT_EQ(t.state(), SignState::In);
        if (t.collider) {
            EXPECT_TRUE(collider->enabled());
        }
        if (engine::Renderer* l = t.light()) {
            // The lamp's first state is left open; what counts is that it is the opposite one 36
            // frames later.
            const bool shown = l->enabled();
            Step(36);  // 0.72 s: blinked
            EXPECT_NE(l->enabled(), shown);
        }
        // A second entry replaces the situation and clears the tap.
        Touch(Situation(1));
        EXPECT_EQ(t.state(), SignState::In);
        int drivingIn = 0;
        // Counted on the second situation: the first tap must pull into the one entered last, and
        // the second tap must add nothing.
        Situation(1)->onBusDrivingIn.Add(sign, "count", [&](StopSituation*) { ++drivingIn; });
        sign->SendMessage("OnTouch", engine::Value());
        sign->SendMessage("OnTouch", engine::Value());
        EXPECT_EQ(drivingIn, 1);
        EXPECT_TRUE(t.clicked());
        // The pull-in hid it.
        EXPECT_EQ(t.state(), SignState::Out);
        Touch(Situation(1));
        EXPECT_FALSE(t.clicked());
        Leave(Situation(1));
        EXPECT_EQ(t.state(), SignState::Out);
        if (engine::Renderer* l = t.light()) {
            EXPECT_FALSE(l->enabled());
            // One second, longer than the 0.72 s in which a blink was seen above, so a timer left
            // running would have had time to switch the lamp on again.
            Step(50);
            EXPECT_FALSE(l->enabled());  // no blink left pending
        }
        // After leaving, a tap has nothing to pull into.
        sign->SendMessage("OnTouch", engine::Value());
        EXPECT_EQ(drivingIn, 1);
        engine::DestroyImmediate(sign);
    }
}

TEST_F(StopSignTest, SituationsThatDoNotWaitForTheStopAreLeftToThePlainSign) {
    for (const SignUnderTest& t : Signs()) {
        SCOPED_TRACE(t.name);
        GameObject* sign = t.make();
        Start();
        // Such a situation pulls the bus in within the touch itself, so there is no tap to wait
        // for. The flag is cleared again below because the stop is shared by all rounds.
        Situation(0)->dontWaitForStop = true;
        Touch(Situation(0));
        EXPECT_EQ(t.state(), t.ignoresDontWait ? SignState::Out : SignState::In);
        Situation(0)->dontWaitForStop = false;
        Leave(Situation(0));
        engine::DestroyImmediate(sign);
    }
}

TEST_F(StopSignTest, TheKindSignServesOnlyItsKindAndThePlainSignOnlyBusStops) {
    GameObject* plain = GameObject::Create("PlainSituation");
    auto* other = plain->AddComponent<StopSituation>();
    // A train crossing counts as NormalStop in KindOf(), so the BusStopSign made here, whose kind
    // is BusStop, must stay out, while Situation(0) brings it in.
    other->situationType = StopSituation::SituationType::TrainCrossing;
    for (const SignUnderTest& t : Signs()) {
        SCOPED_TRACE(t.name);
        if (std::string(t.name) == "NewBusStopSign")
            continue;  // every situation of the scene
        GameObject* sign = t.make();
        Start();
        Touch(other);
        EXPECT_EQ(t.state(), SignState::Out);
        Touch(Situation(0));
        EXPECT_EQ(t.state(), SignState::In);
        Leave(Situation(0));
        engine::DestroyImmediate(sign);
    }
    EXPECT_EQ(BusStopSign::KindOf(other), BusStopSign::Kind::NormalStop);
}

}  // namespace
}  // namespace passenger_test
