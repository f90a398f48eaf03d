/*
 * Tests how a plain set of tween settings is turned into the key and value table that the tween
 * package reads. The first tests look at the table alone: which keys are present, in which order,
 * and with which value types. The last one passes such tables to the package, steps the world
 * until the tweens are over and checks the final position and the completion calls. Completion
 * handlers are found by name, so the receiver class has to be registered with its handler.
 */
#include "toolkit/TweenParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "tests/testing/WorldFixture.h"

namespace {

using engine::Vector3;
using Keys = std::vector<std::string>;

// Keys written in each table before the optional ones. A speed key goes between time and easetype,
// so cases with a speed spell out their whole head.
const Keys kAlwaysHead = {"delay", "time", "easetype"};
// Keys written in each table after the optional ones, even when their values are still the
// defaults.
const Keys kAlwaysTail = {"islocal", "amount", "position", "scale", "rotation", "looptype"};

// Appends the parts in the order given; the order matters because the key lists are compared as
// sequences.
Keys Join(std::initializer_list<Keys> parts) {
    Keys out;
    for (const Keys& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class TweenParamsTest : public WorldTest {};

TEST_F(TweenParamsTest, FreshParamsHoldExactlyTheDefaults) {
    engine::TweenArgs hash = TweenParams().ToHash();
    EXPECT_EQ(hash.keys(), Join({kAlwaysHead, kAlwaysTail}));
    EXPECT_EQ(hash.size(), 9);
    ASSERT_TRUE(hash["delay"].Is<float>());
    EXPECT_EQ(hash["delay"].AsFloat(), 0.0f);
    ASSERT_TRUE(hash["time"].Is<float>());
    EXPECT_EQ(hash["time"].AsFloat(), 1.0f);
    ASSERT_TRUE(hash["easetype"].Is<int>());
    EXPECT_EQ(hash["easetype"].AsInt(), static_cast<int>(engine::EaseType::linear));
    // The number is pinned as well as the name, because the table carries a plain int and a
    // reordered enum would still pass the comparison above.
    EXPECT_EQ(hash["easetype"].AsInt(), 21);
    ASSERT_TRUE(hash["islocal"].Is<bool>());
    // The argument is the opposite of the expected result, so merely handing it back would fail;
    // the vector and loop type checks below do the same.
    EXPECT_FALSE(hash["islocal"].AsBool(true));
    for (const char* key : {"amount", "position", "scale", "rotation"}) {
        ASSERT_TRUE(hash[key].Is<Vector3>()) << key;
        EXPECT_EQ(hash[key].AsVector3(Vector3(1.0f)), Vector3(0.0f)) << key;
    }
    ASSERT_TRUE(hash["looptype"].Is<int>());
    EXPECT_EQ(hash["looptype"].AsInt(-1), static_cast<int>(engine::LoopType::none));
}

TEST_F(TweenParamsTest, OptionalKeysInTheirPlaces) {
    engine::GameObject* receiver = engine::GameObject::Create("Receiver");

    struct Case {
        const char* label;
        void (*fill)(TweenParams&, engine::GameObject*);
        Keys keys;
    };
    // A speed counts only when it is not zero, and from and to appear only as a pair. A callback
    // name counts as soon as it is set, even to an empty string, and brings its target key along.
    const Case cases[] = {
        {"speed", [](TweenParams& p, engine::GameObject*) { p.speed = 2.0f; },
         Join({{"delay", "time", "speed", "easetype"}, kAlwaysTail})},
        {"zero speed", [](TweenParams& p, engine::GameObject*) { p.speed = 0.0f; },
         Join({kAlwaysHead, kAlwaysTail})},
        {"from only", [](TweenParams& p, engine::GameObject*) { p.from = engine::Value(1.0f); },
         Join({kAlwaysHead, kAlwaysTail})},
        {"to only", [](TweenParams& p, engine::GameObject*) { p.to = engine::Value(1.0f); },
         Join({kAlwaysHead, kAlwaysTail})},
        {"from and to",
         [](TweenParams& p, engine::GameObject*) {
             p.from = engine::Value(0.0f);
             p.to = engine::Value(5.0f);
         },
         Join({kAlwaysHead, {"from", "to"}, kAlwaysTail})},
        {"onComplete",
         [](TweenParams& p, engine::GameObject* r) {
             p.onComplete = "OnTweenDone";
             p.onCompleteTarget = r;
         },
         Join({kAlwaysHead, {"onComplete", "onCompleteTarget"}, kAlwaysTail})},
        {"empty onComplete name", [](TweenParams& p, engine::GameObject*) { p.onComplete = ""; },
         Join({kAlwaysHead, {"onComplete", "onCompleteTarget"}, kAlwaysTail})},
        {"everything",
         [](TweenParams& p, engine::GameObject* r) {
             // With all options set, this case fixes the order of the optional keys among
             // themselves, including the parameter key spelled in lower case.
             p.speed = 3.0f;
             p.onUpdate = "OnStep";
             p.onUpdateTarget = r;
             p.onComplete = "OnTweenDone";
             p.onCompleteParams = engine::Value(7);
             p.from = engine::Value(Vector3(1.0f));
             p.to = engine::Value(Vector3(2.0f));
             p.name = "wobble";
         },
         Join({{"delay", "time", "speed", "easetype", "onUpdate", "onUpdateTarget", "onComplete",
                "onCompleteTarget", "oncompleteparams", "from", "to", "name"},
               kAlwaysTail})},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh params, so fields set by one cannot add keys to the next.
        TweenParams p;
        c.fill(p, receiver);
        EXPECT_EQ(p.ToHash().keys(), c.keys) << c.label;
    }
}

TEST_F(TweenParamsTest, ValuesCarryTheFields) {
    engine::GameObject* receiver = engine::GameObject::Create("Receiver");
    TweenParams p;
    p.isLocal = true;
    p.easeType = engine::EaseType::easeOutBack;
    p.loopType = engine::LoopType::pingPong;
    p.delay = 0.25f;
    p.time = 2.0f;
    p.position = Vector3(1, 2, 3);
    p.onComplete = "OnTweenDone";
    p.onCompleteTarget = receiver;
    p.onCompleteParams = engine::Value(std::string("payload"));
    engine::TweenArgs hash = p.ToHash();
    EXPECT_EQ(hash["easetype"].AsInt(), 27);
    EXPECT_EQ(hash["looptype"].AsInt(), 2);
    EXPECT_TRUE(hash["islocal"].AsBool());
    EXPECT_EQ(hash["delay"].AsFloat(), 0.25f);
    EXPECT_EQ(hash["time"].AsFloat(), 2.0f);
    EXPECT_EQ(hash["position"].AsVector3(), Vector3(1, 2, 3));
    EXPECT_EQ(hash["onComplete"].AsString(), "OnTweenDone");
    // The key lists above have this key as onCompleteTarget, so finding it in lower case shows
    // that lookup ignores case.
    EXPECT_EQ(hash["oncompletetarget"].AsObject(), receiver);
    EXPECT_EQ(hash["oncompleteparams"].AsString(), "payload");

    // A target left as none still writes the key, holding none.
    TweenParams noTarget;
    noTarget.onUpdate = "OnStep";
    engine::TweenArgs h2 = noTarget.ToHash();
    ASSERT_TRUE(h2.Has("onUpdateTarget"));
    EXPECT_EQ(h2["onUpdateTarget"].AsObject(), nullptr);
}

// Counts completion calls and keeps the last parameter, so a test can tell who was called, how
// often and with what.
class TweenDoneReceiver : public engine::Behaviour {
public:
    int calls = 0;
    engine::Value lastParams;
    void OnTweenDone(const engine::Value& v) {
        ++calls;
        lastParams = v;
    }
    static void describe(engine::ClassBuilder<TweenDoneReceiver>& b) {
        // Ties the string used in onComplete to the method; the name must match it for the call to
        // arrive.
        b.Handler("OnTweenDone", &TweenDoneReceiver::OnTweenDone);
    }
};

// The table as the tween package reads it: mixed-case handler keys, the ease as an int.
TEST_F(TweenParamsTest, TweenPackageRunsTheTableAndCallsTheCompletionByName) {
    engine::ClassRegistry::Register<TweenDoneReceiver>("TweenDoneReceiver");
    engine::GameObject* mover = engine::GameObject::Create("Mover");
    auto* receiver = engine::GameObject::Create("Receiver")->AddComponent<TweenDoneReceiver>();
    // The moved object carries a receiver too, so a call sent to it by mistake would be noticed.
    auto* own = mover->AddComponent<TweenDoneReceiver>();

    TweenParams p;
    p.position = Vector3(4, 0, 0);
    p.time = 0.5f;
    p.easeType = engine::EaseType::easeInOutQuad;
    p.onComplete = "OnTweenDone";
    p.onCompleteTarget = receiver->gameObject();
    p.onCompleteParams = engine::Value(std::string("arrived"));
    engine::Tween::MoveTo(mover, p.ToHash());
    // 40 frames of 0.02 s make 0.8 s, past the 0.5 s tween. The extra frames show that completion
    // is reported once, not on each later frame.
    Step(40, 0.02f);
    EXPECT_EQ(mover->transform()->position(), Vector3(4, 0, 0));
    EXPECT_EQ(receiver->calls, 1);
    EXPECT_EQ(receiver->lastParams.AsString(), "arrived");
    EXPECT_EQ(own->calls, 0);

    // No target set: the package calls the tweened object itself.
    TweenParams back;
    back.time = 0.2f;
    back.onComplete = "OnTweenDone";
    engine::Tween::MoveTo(mover, back.ToHash());
    Step(20, 0.02f);
    // The position was left at its default of zero, and since that key is always written the tween
    // leads back to the origin.
    EXPECT_EQ(mover->transform()->position(), Vector3(0, 0, 0));
    EXPECT_EQ(own->calls, 1);
    // Still 1 from the first tween: the earlier target is not carried over to the second.
    EXPECT_EQ(receiver->calls, 1);
}

}  // namespace
