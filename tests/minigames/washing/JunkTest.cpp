/*
 * Follows a piece of junk through its states: a touch picks and selects it, and a release drops it
 * or a flick tosses it. A tossed piece bounces after a collision, and once it has lain still it
 * respawns at its first place; the respawn zone sends it there directly. A piece that enters the
 * bin sinks, is destroyed and is counted, and the last one ends the step. Handlers are mostly
 * called directly, so each transition can be checked by itself.
 */
#include "minigames/washing/Junk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/input/InputInjector.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "minigames/washing/ObjectThrower.h"
#include "minigames/washing/Trashbin.h"
#include "tests/minigames/washing/WashingSceneFixture.h"
#include "toolkit/drag/PhysDrag.h"

using engine::Vector3;
using State = Junk::JunkState;

namespace {

class JunkTest : public WashingSceneTest {
protected:
    void SetUp() override {
        Load();
        // The junk step begins when the bus has arrived, so the drive is waited out with 0.1
        // seconds to spare.
        Seconds(Minigame4Main::kMoveTime + 0.1f);
        manager = dynamic_cast<JunksManager*>(StepAt(0));
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->junks.size(), 4u);
        junk = manager->junks[0].Get();
        body = junk->GetComponent<engine::Rigidbody>();
    }
    // A touch leaves the piece picked for the moment, and the next frame makes it selected. A
    // failed ASSERT in here ends only this helper, not the calling test.
    void Pick() {
        junk->gameObject()->SendMessage("OnTouch", Touch(0));
        ASSERT_EQ(junk->state, State::picked);
        Step();
        ASSERT_EQ(junk->state, State::selected);
    }
    engine::Collider* Named(const char* name) {
        engine::GameObject* o = engine::GameObject::Find(name);
        return o ? o->GetComponent<engine::Collider>() : nullptr;
    }
    // Sideways distance: a respawned piece settles onto the floor.
    static float Flat(const Vector3& d) { return std::hypot(d.x, d.z); }
    static bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    JunksManager* manager = nullptr;
    Junk* junk = nullptr;
    engine::Rigidbody* body = nullptr;
};

TEST_F(JunkTest, OnePiecePerPlaceholderNoTemplateMoreThanTwice) {
    std::map<std::string, int> uses;
    for (size_t i = 0; i < manager->junks.size(); ++i) {
        Junk* j = manager->junks[i].Get();
        // Pieces and placeholders match by index, and the placeholder's position is the home to
        // which a piece respawns.
        EXPECT_LT(engine::Vec3::Distance(j->initialPosition, manager->placeholders[i]->position()), 1e-4f);
        EXPECT_EQ(j->trashbin.Get(), manager->trashbin->transform());
    }
    EXPECT_EQ(manager->rdmSelection.size(), 2u) << "six drawn-from entries, four used";
    for (const auto& name : manager->rdmSelection) uses[name]++;
    for (const auto& [name, n] : uses) EXPECT_LE(n, 2) << name;
}

TEST_F(JunkTest, PickedLiftsOntoTheDragPlaneAndAReleaseDropsItInPlay) {
    Pick();
    EXPECT_NEAR(junk->transform()->position().y, 1.0f, 0.05f) << "on the plane 8 below the camera";
    // The starting position is taken after the lift, not on the floor.
    EXPECT_EQ(junk->startingPosition, junk->transform()->position());
    junk->gameObject()->SendMessage("OnTouchReleaseAnywhere", Touch(3));
    EXPECT_EQ(junk->state, State::selected) << "another finger's release";
    junk->gameObject()->SendMessage("OnTouchReleaseAnywhere", Touch(0));
    EXPECT_EQ(junk->state, State::lying);
    EXPECT_EQ(junk->fingerid, -1);
    EXPECT_TRUE(body->useGravity());
    Seconds(1);
    EXPECT_LT(junk->transform()->position().y, 0.6f) << "dropped straight down";
    EXPECT_EQ(junk->state, State::lying);
}

TEST_F(JunkTest, AFlickWithoutPointerMovementDropsTheJunkInsteadOfThrowingNaN) {
    Pick();
    // The piece moves while the pointer does not, so the flick has speed but no direction.
    // Normalising a zero vector divides by zero and would put NaN into the throw.
    junk->transform()->SetPosition(junk->transform()->position() + Vector3(0.3f, 0, 0));
    junk->OnMaxSpeedReached();  // no pointer movement this frame
    EXPECT_EQ(junk->state, State::lying);
    EXPECT_FALSE(junk->thrower->threw);
    EXPECT_TRUE(junk->dragScript->enabled()) << "still draggable";
    // Half a second of physics would carry a NaN velocity into the position, so both are checked
    // afterwards.
    Seconds(0.5f);
    EXPECT_TRUE(Finite(junk->transform()->position()));
    EXPECT_TRUE(Finite(body->velocity()));
}

TEST_F(JunkTest, AFlickThrowsAlongTheFlickAsFarAsTheBinThenBouncesAndRespawns) {
    Pick();
    const Vector3 lifted = junk->transform()->position();
    // Sets a known pointer position in a frame of its own, so that the next move counts as 40
    // pixels to the right.
    engine::InputInjector::MouseMove(engine::Vector2(100, 100));
    Step();
    engine::InputInjector::MouseMove(engine::Vector2(140, 100));  // right: world +x
    Step();
    junk->transform()->SetPosition(lifted + Vector3(0.1f, 0, 0));
    junk->OnMaxSpeedReached();
    ASSERT_EQ(junk->state, State::toss);
    const ObjectThrower* t = junk->thrower.Get();
    EXPECT_TRUE(t->threw);
    // The throw is measured from where the piece is when the flick fires, 0.1 beyond the lifted
    // position, to the bin.
    const float distance = engine::Vec3::Distance(lifted + Vector3(0.1f, 0, 0), manager->trashbin->transform()->position());
    EXPECT_NEAR(t->totalDistance, distance, 1e-3f);
    // The 40 pixels are reduced to a direction of length 1, so the flick's size does not change
    // the expected value.
    EXPECT_NEAR(t->direction.x, 1.0f, 1e-4f);
    EXPECT_NEAR(t->direction.z, 0.0f, 1e-4f);
    EXPECT_FALSE(junk->dragScript->enabled());

    // A collision makes it bounce; lying still for 0.5 s sends it home over 0.5 s.
    junk->OnCollisionEnter(engine::Collision());
    EXPECT_EQ(junk->state, State::bouncing);
    EXPECT_EQ(body->drag(), Junk::DRAG_CHANGE);
    EXPECT_EQ(body->angularDrag(), Junk::ANGULAR_DRAG_CHANGE);
    // The collision was handed to the junk alone, so the thrower's own flag is set here by hand.
    junk->thrower->collided = true;
    body->SetIsKinematic(true);  // held still
    // At 0.4 s the piece has not been still for the required 0.5 s; at 0.6 s it has and is on its
    // way home. Another 0.6 s covers the 0.5 s trip.
    Seconds(0.4f);
    EXPECT_EQ(junk->state, State::bouncing);
    Seconds(0.2f);
    EXPECT_EQ(junk->state, State::spawning);
    Seconds(0.6f);
    EXPECT_EQ(junk->state, State::lying);
    EXPECT_LT(Flat(junk->transform()->position() - junk->initialPosition), 0.05f) << "back at its place";
    EXPECT_EQ(junk->transform()->localScale(), junk->initialScale);
    // The test made the body kinematic above, so this shows that the respawn gives it back to
    // physics.
    EXPECT_FALSE(body->isKinematic());
}

TEST_F(JunkTest, TheRespawnZoneSendsJunkHome) {
    // Starts well below the floor, so that arriving home proves the piece was moved.
    junk->transform()->SetPosition(Vector3(0, -5, 0));
    junk->OnTriggerEnter(Named(Junk::kRespawnZone));
    EXPECT_EQ(junk->state, State::spawning);
    Seconds(0.6f);
    EXPECT_EQ(junk->state, State::lying);
    EXPECT_LT(Flat(junk->transform()->position() - junk->initialPosition), 0.05f);
}

TEST_F(JunkTest, TheBinSwallowsEachPieceOnceAndTheLastEndsTheStep) {
    engine::Collider* bin = manager->trashbin->GetComponent<engine::Collider>();
    junk->OnTriggerEnter(bin);
    junk->OnTriggerEnter(bin);  // a second entry changes nothing
    // The collider goes off on the first entry, while the piece is counted only after it has sunk,
    // between 0.6 and 1.1 seconds later.
    EXPECT_FALSE(junk->GetComponent<engine::Collider>()->enabled());
    Seconds(0.6f);
    EXPECT_EQ(manager->junkCount, 0) << "sinking";
    Seconds(0.5f);
    EXPECT_EQ(manager->junkCount, 1);
    // The destroyed piece leaves an empty handle in its slot, so the indices of the others stay
    // valid for the calls below.
    EXPECT_EQ(manager->junks[0].Get(), nullptr) << "destroyed";
    // Reported twice in one frame, a piece still counts once.
    Junk* second = manager->junks[1].Get();
    manager->DestroyTrash(engine::Value(second));
    manager->DestroyTrash(engine::Value(second));
    EXPECT_EQ(manager->junkCount, 2);
    // Starts at 2 because the first two pieces are already counted: 2 + 2 = 4.
    for (size_t i = 2; i < manager->junks.size(); ++i) manager->DestroyTrash(engine::Value(manager->junks[i].Get()));
    EXPECT_EQ(manager->junkCount, 4);
    EXPECT_EQ(game->currentstep, 1) << "the step ended with the last piece";
}

}  // namespace
