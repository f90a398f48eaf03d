/*
 * Checks a hand that presents an item, waits and lets it be taken. Show turns the sprite on, hangs
 * the item under the anchor and starts the clip and a sound; the clip's event then halts the
 * animation until Take hands the item back and lets the clip run on. The component has to be
 * started before Show can act, so an earlier call is kept and carried out at the start.
 */
#include "game/scenery/TovikHand.h"

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenery/SceneryClasses.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

class TovikHandTest : public WorldTest {
protected:
    // Only the object tree is set up here and none of the hand's fields are assigned, so the hand
    // has to find its parts in the tree itself.
    TovikHandTest() {
        RegisterSceneryClasses();
        GameObject* root = GameObject::Create("Hand");
        GameObject* sprite = GameObject::Create("Sprite");
        sprite->transform()->SetParent(root->transform(), false);
        spriteRenderer = sprite->AddComponent<MeshRenderer>();
        anchor = GameObject::Create("anchor");
        anchor->transform()->SetParent(sprite->transform(), false);
        // Off the origin, so that an item placed relative to the anchor differs from one that kept
        // its old world position.
        anchor->transform()->SetLocalPosition(Vector3(1, 2, 0));
        handIn = AddSound(root, "HandInSound");
        pickUp = AddSound(root, "PickUpToolFromHand");
        animation = root->AddComponent<Animation>();
        animation->playAutomatically = false;
        auto clip = AnimationClip::Create("hand");
        clip->SetLength(2.0f);
        clip->AddEvent(0.5f, "OnHandIn");
        animation->AddClip(clip);
        animation->SetClip(clip);
        hand = root->AddComponent<TovikHand>();
        item = GameObject::Create("Bandage");
    }
    static AudioSource* AddSound(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* s = go->AddComponent<AudioSource>();
        // Silent on its own, so a playing source shows that the hand started it.
        s->playOnAwake = false;
        s->SetClip(AudioClip::Create(name, 44100, 1, 44100));
        return s;
    }

    TovikHand* hand = nullptr;
    Animation* animation = nullptr;
    MeshRenderer* spriteRenderer = nullptr;
    GameObject* anchor = nullptr;
    GameObject* item = nullptr;
    AudioSource* handIn = nullptr;
    AudioSource* pickUp = nullptr;
};

TEST_F(TovikHandTest, HiddenUntilShownThenHoldsStillAtTheHandInEvent) {
    Step();
    EXPECT_TRUE(hand->initialized);
    EXPECT_FALSE(spriteRenderer->enabled());

    hand->Show(item, Vector3(0, 0.5f, 0));
    EXPECT_TRUE(spriteRenderer->enabled());
    EXPECT_EQ(item->transform()->parent(), anchor->transform());
    EXPECT_EQ(item->transform()->localPosition(), Vector3(0, 0.5f, 0));
    EXPECT_TRUE(handIn->isPlaying());
    EXPECT_TRUE(hand->IsAnimating());

    // 40 steps are 0.8 s, well short of the clip's 2 s, so the halt comes from the event and not
    // from the end of the clip.
    Step(40);  // past the event at 0.5 s
    EXPECT_FALSE(hand->IsAnimating());
    EXPECT_FLOAT_EQ((*animation)["hand"].speed(), 0.0f);
}

TEST_F(TovikHandTest, ShowBeforeStartIsCarriedOutAtTheStart) {
    hand->Show(item);
    EXPECT_EQ(item->transform()->parent(), nullptr);
    Step();
    EXPECT_EQ(item->transform()->parent(), anchor->transform());
    EXPECT_EQ(item->transform()->localPosition(), Vector3(0));
    EXPECT_TRUE(spriteRenderer->enabled());
}

TEST_F(TovikHandTest, TakeDetachesKeepingTheWorldPoseAndRunsTheClipOn) {
    Step();
    hand->Show(item);
    Step(40);
    const Vector3 world = item->transform()->position();
    EXPECT_EQ(hand->Take(), item);
    EXPECT_EQ(item->transform()->parent(), nullptr);
    EXPECT_EQ(item->transform()->position(), world);
    EXPECT_TRUE(pickUp->isPlaying());
    EXPECT_TRUE(hand->IsAnimating());
    EXPECT_FLOAT_EQ((*animation)["hand"].speed(), 1.0f);
    EXPECT_FALSE(hand->holdingItem);
}

TEST_F(TovikHandTest, TakeLeavesAnItemThatWasMovedElsewhere) {
    Step();
    hand->Show(item);
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    // Take still returns the item, but it undoes only a parenting to its own anchor.
    item->transform()->SetParent(elsewhere->transform(), true);
    EXPECT_EQ(hand->Take(), item);
    EXPECT_EQ(item->transform()->parent(), elsewhere->transform());
}

}  // namespace
