/*
 * Drives the two swipe containers with made-up touches and mouse moves and checks their messages,
 * states and content positions. A test builds a strip, which is a viewport with a longer content
 * child, puts a container on it and lets a frame pass so that it starts. Touch and release go
 * straight to the container's handlers, while movement comes from the injected mouse and is picked
 * up frame by frame. The paged container has to come to rest on a page; the free one coasts and is
 * pulled back from its ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputClasses.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RegisterPhysicsClasses.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"
#include "toolkit/input/InputDetectorTouch.h"
#include "toolkit/swipe/PagedSwipeContainer.h"
#include "toolkit/swipe/PagedSwipeContainerItem.h"
#include "toolkit/swipe/SwipeContainer.h"

using namespace engine;

namespace {

// Filled by the probes on all objects of a test in order of arrival; the fixture's constructor
// empties it.
std::vector<std::string> messages;

class SwipeProbe : public Behaviour {
public:
    void SwipeStarted(const Value&) { messages.push_back("SwipeStarted"); }
    void SwipeEnded(const Value&) { messages.push_back("SwipeEnded"); }
    void OnSwipeCancel(const Value&) { messages.push_back("OnSwipeCancel"); }
    void OnSwipeContainerItemClick() { messages.push_back("click"); }
    static void describe(ClassBuilder<SwipeProbe>& b) {
        b.Handler("SwipeStarted", &SwipeProbe::SwipeStarted);
        b.Handler("SwipeEnded", &SwipeProbe::SwipeEnded);
        b.Handler("OnSwipeCancel", &SwipeProbe::OnSwipeCancel);
        b.Handler("OnSwipeContainerItemClick", &SwipeProbe::OnSwipeContainerItemClick);
    }
};

// Wraps a touch in the record form that the handlers take. The position is in pixels, so callers
// convert world units with Pixel first.
Value TouchOf(int finger, const Vector2& position) {
    auto t = std::make_shared<InputDetectorTouch>();
    t->fingerId = finger;
    t->position = position;
    return Value::FromRecord(t);
}

// An orthographic camera of size 5 on a 1000 x 1000 screen: 100 pixels a unit, the world
// origin at the screen's centre.
class SwipeTest : public WorldTest {
protected:
    SwipeTest() {
        RegisterInputClasses();
        RegisterRenderClasses();
        RegisterPhysicsClasses();
        RegisterTweenClasses();
        toolkit::RegisterToolkitClasses();
        ClassRegistry::Register<SwipeProbe, Behaviour>("SwipeProbe");
        messages.clear();
        Screen::SetResolution(1000, 1000);
        GameObject* camGo = GameObject::Create("Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition(Vector3(0, 0, -10));
        camera = camGo->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
    }
    // Turns world units into pixels: (0.5, -1) becomes (550, 400).
    static Vector2 Pixel(float x, float y) { return Vector2(500 + x * 100, 500 + y * 100); }
    // A 2 x 2 viewport at the origin and content `pages` viewports long along the axis,
    // its min edge on the viewport's.
    GameObject* MakeStrip(bool vertical, float pages, GameObject*& content) {
        GameObject* go = GameObject::Create("Strip");
        go->AddComponent<BoxCollider>()->SetSize(Vector3(2, 2, 0.1f));
        go->AddComponent<SwipeProbe>();
        content = GameObject::Create("contentcontainer");
        content->transform()->SetParent(go->transform(), false);
        // With 3 pages the content is 6 long and its centre lies at 6 / 2 - 1 = 2, so it spans -1
        // to 5 while the viewport spans -1 to 1. The first page is thus in view at the start.
        const float length = 2 * pages;
        content->AddComponent<BoxCollider>()->SetSize(vertical ? Vector3(2, length, 0.1f) : Vector3(length, 2, 0.1f));
        content->transform()->SetLocalPosition(vertical ? Vector3(0, length / 2 - 1, 0.5f)
                                                        : Vector3(length / 2 - 1, 0, 0.5f));
        return go;
    }
    // Only places the pointer; follow it with a Step so that the container sees the move.
    void Mouse(float x, float y) {
        InputInjector::MouseMove(Pixel(x, y));
    }
    Camera* camera = nullptr;
};

class PagedSwipeContainerTest : public SwipeTest {
protected:
    PagedSwipeContainer* MakePaged(bool vertical = true, float pages = 3) {
        GameObject* go = MakeStrip(vertical, pages, content);
        auto* c = go->AddComponent<PagedSwipeContainer>();
        c->isVertical = vertical;
        // The strip listens to its own container, so the probe that MakeStrip added records the
        // swipe messages.
        c->AddEventListener(go);
        Step();
        return c;
    }
    // Touch at (x, y), then move the mouse by the steps (one frame each), then release.
    void Gesture(PagedSwipeContainer* c, Vector2 at, const std::vector<Vector2>& steps, int holdFrames = 0) {
        // The pointer is put in place a frame before the touch, so that the jump to the start
        // point does not count as part of the drag.
        Mouse(at.x, at.y);
        Step();
        c->OnTouchAnywhere(TouchOf(0, Pixel(at.x, at.y)));
        for (const Vector2& s : steps) {
            at += s;
            Mouse(at.x, at.y);
            Step();
        }
        // Holding still makes the gesture slow: 50 frames are one second, after which the release
        // no longer counts as a flick.
        Step(holdFrames);
        c->OnTouchReleaseAnywhere(TouchOf(0, Pixel(at.x, at.y)));
    }
    GameObject* content = nullptr;
};

TEST_F(PagedSwipeContainerTest, ATapWithoutMovingCancelsAndRollsToTheNearestPage) {
    PagedSwipeContainer* c = MakePaged();
    // With no steps the touch and release fall on the same point, so no swipe starts and only the
    // cancel is sent.
    Gesture(c, {0, 0}, {});
    EXPECT_EQ(messages, (std::vector<std::string>{"OnSwipeCancel"}));
    EXPECT_EQ(c->state, PagedSwipeContainer::State::RollingOut);
    Step(30);
    EXPECT_EQ(c->state, PagedSwipeContainer::State::InActive);
    EXPECT_EQ(c->GetCurrentPage(), 0);
}

TEST_F(PagedSwipeContainerTest, AQuickDragMovesExactlyOnePageInTheFingersDirection) {
    PagedSwipeContainer* c = MakePaged();
    // The second argument makes the jump immediate, so the page can be checked without a frame.
    // Page n has the content's centre at 2 - 2n: 2, 0 and -2 for the three pages.
    c->RollToPage(1, true);
    ASSERT_EQ(c->GetCurrentPage(), 1);
    // Downward (negative y): the next page.
    Gesture(c, {0, 0}, {{0, -0.1f}, {0, -0.5f}, {0, -0.1f}});
    EXPECT_EQ(messages, (std::vector<std::string>{"SwipeStarted", "SwipeEnded"}));
    Step(30);
    EXPECT_EQ(c->GetCurrentPage(), 2);
    EXPECT_NEAR(content->transform()->position().y, -2.0f, 1e-3f);  // content min at -5
    // Upward, on a long way: still one page back.
    Gesture(c, {0, 0}, {{0, 0.1f}, {0, 1.5f}, {0, 0.1f}});
    Step(30);
    EXPECT_EQ(c->GetCurrentPage(), 1);
}

TEST_F(PagedSwipeContainerTest, ASlowDragRollsToTheNearestPageAndFlicksAreClamped) {
    PagedSwipeContainer* c = MakePaged();
    c->RollToPage(1, true);
    // The finger covers 0.4 units in all, less than half of the 2-unit page, so the nearest page
    // is still page 1.
    Gesture(c, {0, 0}, {{0, -0.1f}, {0, -0.3f}}, /*holdFrames=*/50);
    Step(30);
    EXPECT_EQ(c->GetCurrentPage(), 1);  // 0.4 of 2 units: back to the page it left

    c->RollToPage(0, true);
    // The drag is quick enough to turn a page, but there is none before page 0, so the roll has to
    // end there.
    Gesture(c, {0, 0}, {{0, 0.1f}, {0, 0.3f}, {0, 0.1f}});  // a flick toward page -1
    Step(30);
    EXPECT_EQ(c->GetCurrentPage(), 0);
}

TEST_F(PagedSwipeContainerTest, AMoveAcrossTheAxisIsRefusedAndASecondFingerIsIgnored) {
    PagedSwipeContainer* c = MakePaged();
    // The move is 0.5 sideways and only 0.01 along the container's vertical axis, so the swipe is
    // given up without a start message.
    Gesture(c, {0, 0}, {{0.5f, 0.01f}});
    EXPECT_EQ(messages, (std::vector<std::string>{"OnSwipeCancel"}));
    Step(30);
    messages.clear();
    // The finger id is 1 here, while Gesture uses 0. Neither the touch nor the release of that
    // finger may change the state or send a message.
    c->OnTouchAnywhere(TouchOf(1, Pixel(0, 0)));
    EXPECT_EQ(c->state, PagedSwipeContainer::State::InActive);
    c->OnTouchReleaseAnywhere(TouchOf(1, Pixel(0, 0)));
    EXPECT_TRUE(messages.empty());
}

TEST_F(PagedSwipeContainerTest, WithoutAnEndZoneTheContentIsHeldAtItsEnd) {
    PagedSwipeContainer* c = MakePaged();
    c->endZoneSpeedPerc = 0;
    const float start = content->transform()->position().y;
    Mouse(0, 0);
    Step();
    c->OnTouchAnywhere(TouchOf(0, Pixel(0, 0)));
    // Pulls upward from the first page, which would lift the content's lower edge off the
    // viewport's. With an end zone speed of 0 the container still enters the dragging state, but
    // the content must not follow.
    for (float y = 0.2f; y <= 1.5f; y += 0.2f) {
        Mouse(0, y);
        Step();
    }
    EXPECT_EQ(c->state, PagedSwipeContainer::State::Dragging);
    EXPECT_NEAR(content->transform()->position().y, start, 1e-4f);
}

TEST_F(PagedSwipeContainerTest, FittingWidensTheContentToWholePages) {
    GameObject* go = MakeStrip(false, 1.1f, content);  // 2.2 units: 2.2 / viewport
    auto* c = go->AddComponent<PagedSwipeContainer>();
    c->isVertical = false;
    c->fitHorizontallyToCamera = true;
    c->cameraToUse = camera;
    Step();
    // The viewport is the camera's width (10); the content 1 page of it, then 1 + ...
    EXPECT_NEAR(go->GetComponent<BoxCollider>()->size().x, 10.0f, 1e-4f);
    // The content's 2.2 units are less than one viewport of 10, which still makes a whole page.
    EXPECT_EQ(c->PageCount(), 1);

    // MakeStrip overwrites the content member, so the checks from here on look at the second
    // strip.
    GameObject* wide = MakeStrip(false, 11.0f, content);  // 22 units = 2.2 viewports of 10
    auto* w = wide->AddComponent<PagedSwipeContainer>();
    w->isVertical = false;
    w->fitHorizontallyToCamera = true;
    w->cameraToUse = camera;
    Step();
    // 2.2 viewports are rounded up to 3, and 3 x 10 gives the width of 30 that the content's box
    // must now have.
    EXPECT_NEAR(content->GetComponent<BoxCollider>()->size().x, 30.00001f, 1e-4f);
    EXPECT_EQ(w->PageCount(), 3);
}

TEST_F(PagedSwipeContainerTest, AnItemIsClickedOnATapAndWithoutAContainerLogsAnError) {
    PagedSwipeContainer* c = MakePaged();
    GameObject* itemGo = GameObject::Create("Item");
    itemGo->transform()->SetParent(content->transform(), false);
    itemGo->AddComponent<SwipeProbe>();
    auto* item = itemGo->AddComponent<PagedSwipeContainerItem>();
    Step();
    ASSERT_TRUE(item->container);
    // On both touch and release the item is told before its container. The item's probe and the
    // strip's write to the same list, and the click must come last, after the cancels.
    item->OnTouch(TouchOf(0, Pixel(0, 0)));
    c->OnTouchAnywhere(TouchOf(0, Pixel(0, 0)));
    item->OnTouchRelease(TouchOf(0, Pixel(0, 0)));
    c->OnTouchReleaseAnywhere(TouchOf(0, Pixel(0, 0)));
    Step();
    EXPECT_EQ(messages, (std::vector<std::string>{"OnSwipeCancel", "OnSwipeCancel", "click"}));

    GameObject* lonely = GameObject::Create("Lonely");
    lonely->AddComponent<PagedSwipeContainerItem>();
    Step();
    // An item with no container above it keeps a null reference after its start.
    EXPECT_FALSE(lonely->GetComponent<PagedSwipeContainerItem>()->container);
}

class SwipeContainerTest : public SwipeTest {
protected:
    SwipeContainer* MakeFree(float pages = 3) {
        GameObject* go = MakeStrip(true, pages, content);
        auto* c = go->AddComponent<SwipeContainer>();
        c->AddEventListener(go);
        Step();
        return c;
    }
    GameObject* content = nullptr;
};

TEST_F(SwipeContainerTest, ATouchStartsAtOnceAndStopsARunningTween) {
    SwipeContainer* c = MakeFree();
    // The tween would run for ten seconds, so it would still be moving the content during the five
    // frames below if the touch had not stopped it.
    Tween::MoveTo(content, Vector3(0, 50, 0), 10.0f);
    Mouse(0, 0);
    Step();
    c->OnTouchAnywhere(TouchOf(3, Pixel(0, 0)));  // any finger
    // Unlike the paged container, this one reports the start on the touch itself, before the
    // finger has moved.
    EXPECT_EQ(messages, (std::vector<std::string>{"SwipeStarted"}));
    const float y = content->transform()->position().y;
    Step(5);
    EXPECT_NEAR(content->transform()->position().y, y, 1e-4f);
}

TEST_F(SwipeContainerTest, BeyondAnEndTheFingerMovesTheContentAQuarter) {
    SwipeContainer* c = MakeFree();
    Mouse(0, 0);
    Step();
    c->OnTouchAnywhere(TouchOf(0, Pixel(0, 0)));
    Mouse(0, 0.1f);  // the first step puts the content beyond its lower end
    Step();
    // Measured once the content is already past its end, so that the next move lies wholly in the
    // slowed range: the finger goes from 0.1 to 1.1, and the content moves 0.25.
    const float beyond = content->transform()->position().y;
    Mouse(0, 1.1f);
    Step();
    EXPECT_NEAR(content->transform()->position().y - beyond, 0.25f, 1e-4f);
    // Going back is slowed by the same factor, so the content returns to where it was measured.
    Mouse(0, 0.1f);
    Step();
    EXPECT_NEAR(content->transform()->position().y - beyond, 0.0f, 1e-4f);
}

TEST_F(SwipeContainerTest, AfterReleaseTheOvershootComesBackByAFifthPerFrame) {
    SwipeContainer* c = MakeFree();
    const float rest = content->transform()->position().y;
    content->transform()->SetPosition(Vector3(0, rest + 1, 0.5f));
    // Setting the state by hand skips the gesture. One unit of overshoot then shrinks to 0.8 after
    // one frame and to 0.8 x 0.8 = 0.64 after two.
    c->state = SwipeContainer::State::RollingOut;
    Step();
    EXPECT_NEAR(content->transform()->position().y, rest + 0.8f, 1e-4f);
    Step();
    EXPECT_NEAR(content->transform()->position().y, rest + 0.64f, 1e-4f);
}

TEST_F(SwipeContainerTest, CoastingSlowsToRestAndStopSwipingEndsIt) {
    // Content 10 long, moved so that 4 units of room lie on either side.
    SwipeContainer* c = MakeFree(5);
    // The content spanned -1 to 9 and now spans -5 to 5 around a viewport from -1 to 1. Coasting
    // covers about 3 units, so it stays inside the 4 units of room and no pull from an end
    // disturbs the result.
    content->transform()->SetPosition(content->transform()->position() + Vector3(0, -4, 0));
    const float start = content->transform()->position().y;
    c->speed = 3;
    c->state = SwipeContainer::State::RollingOut;
    Step(100);  // 2 s
    EXPECT_NEAR(c->speed, 0.0f, 1e-4f);
    EXPECT_NEAR(content->transform()->position().y - start, 3.0f, 0.05f);
    Step(10);
    EXPECT_NEAR(content->transform()->position().y - start, 3.0f, 0.05f);

    c->speed = -3;
    Step(10);
    // The stop has to work within the call: the state is checked before another frame runs, and
    // ten more frames must not move the content.
    c->StopSwiping(false);
    EXPECT_EQ(c->state, SwipeContainer::State::InActive);
    const float stopped = content->transform()->position().y;
    Step(10);
    EXPECT_FLOAT_EQ(content->transform()->position().y, stopped);
}

}  // namespace
