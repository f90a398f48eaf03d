/*
 * Drives a small UI scene with injected mouse and finger input and checks which objects receive
 * pointer events, clicks and drags. Input set through InputInjector is acted on when the world
 * steps, so MouseTo, Press and Release each end with a frame, and the finger tests call Frame
 * themselves. Buttons report through a ClickCounter, while the two recorder behaviours keep the
 * order of handler calls. Objects are placed by offset from the middle of an 800 by 600 screen but
 * pressed at screen pixels, so a button at {0, 0} is hit at (400, 300).
 */
#include "engine/ui/EventSystem.h"

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UITestScene.h"

namespace engine {
namespace {

using testing_ui::UITest;

constexpr float kDt = 1.0f / 60.0f;

// Records every pointer event it gets, with the pointer's state at that moment.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    std::vector<std::string> events;
    // These hold the values of the latest event of whatever kind, so a test has to read them
    // before it sends more input.
    Vector2 lastPressPosition{0, 0}, lastDelta{0, 0}, lastPosition{0, 0};
    int lastPointerId = 99;

    // Copies the fields out of the event data instead of keeping a reference, so later changes to
    // the pointer's data can't alter what was recorded.
    void Note(const char* what, PointerEventData& d) {
        events.push_back(what);
        lastPressPosition = d.pressPosition;
        lastDelta = d.delta;
        lastPosition = d.position;
        lastPointerId = d.pointerId;
    }
    void OnPointerDown(PointerEventData& d) override { Note("down", d); }
    void OnPointerUp(PointerEventData& d) override { Note("up", d); }
    void OnPointerClick(PointerEventData& d) override { Note("click", d); }
    void OnBeginDrag(PointerEventData& d) override { Note("begin", d); }
    void OnDrag(PointerEventData& d) override { Note("drag", d); }
    void OnEndDrag(PointerEventData& d) override { Note("end", d); }
};

// Handles drags but not presses or clicks, so an object carrying it can take over a drag that
// started on a child without itself being a click target.
class DragRecorder : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<std::string> events;
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData&) override { events.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

// Counts button clicks. Buttons call it through a pointer, so it must stay alive for as long as
// clicks can arrive.
struct ClickCounter {
    int clicks = 0;
    void OnClick() { ++clicks; }
};

class EventSystemTest : public UITest {
protected:
    void Frame() { world.Step(kDt); }
    void MouseTo(float x, float y) {
        InputInjector::MouseMove({x, y});
        Frame();
    }
    // Position and button change go into the same frame, so the press lands at the new point and
    // not where the pointer was before.
    void Press(float x, float y) {
        InputInjector::MouseMove({x, y});
        InputInjector::MouseButton(0, true);
        Frame();
    }
    // Lets go wherever the pointer was last moved; a test that wants to release elsewhere calls
    // MouseTo first.
    void Release() {
        InputInjector::MouseButton(0, false);
        Frame();
    }
    // Builds a 100 by 40 image and puts the Button on the same object. At offset {0, 0} it covers
    // x 350 to 450 and y 280 to 320 on screen.
    Button* MakeButton(const std::string& name, Transform* parent, const Vector2& pos,
                       ClickCounter& counter) {
        auto* img = MakeGraphic<Image>(name, parent, pos, {100, 40});
        auto* b = img->gameObject()->AddComponent<Button>();
        b->onClick.Add(&counter, &ClickCounter::OnClick);
        return b;
    }
};

TEST_F(EventSystemTest, PressAndReleaseOnAButtonClicks) {
    ClickCounter counter;
    MakeButton("Play", root(), {0, 0}, counter);
    Press(400, 300);
    // The press alone must not click; only the release completes it.
    EXPECT_EQ(counter.clicks, 0);
    Release();
    EXPECT_EQ(counter.clicks, 1);
    // An idle frame after the release shows that the click is reported once and not again each
    // frame.
    Frame();
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(EventSystemTest, ReleaseElsewhereDoesNotClick) {
    ClickCounter counter;
    MakeButton("Play", root(), {0, 0}, counter);
    Press(400, 300);
    // (700, 100) is well outside the button's 350 to 450 by 280 to 320 area, so press and release
    // have different targets.
    MouseTo(700, 100);
    Release();
    EXPECT_EQ(counter.clicks, 0);
}

// Follows one mouse press through the whole sequence. Distance is measured from the press point,
// not from the last frame: (406, 306) is sqrt(36 + 36), about 8.5 px away, and (408, 306) is
// sqrt(64 + 36) = 10 px, which is already enough, so reaching the threshold counts.
TEST_F(EventSystemTest, DragBeginsOnlyPastTheThreshold) {
    auto* rec =
        MakeGraphic<Image>("Knob", root(), {0, 0}, {200, 200})->gameObject()->AddComponent<Recorder>();
    Press(400, 300);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down"}));
    MouseTo(406, 306);  // 8.5 px from the press: still a tap
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down"}));
    MouseTo(408, 306);  // 10 px: the drag begins and moves in the same frame
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "begin", "drag"}));
    EXPECT_EQ(rec->lastPressPosition, Vector2(400, 300));
    // The delta covers just the last frame, from (406, 306) to (408, 306), not the full distance
    // since the press.
    EXPECT_EQ(rec->lastDelta, Vector2(2, 0));
    EXPECT_EQ(rec->lastPointerId, EventSystem::kMousePointerId);
    Frame();  // no movement: no drag event
    MouseTo(420, 310);
    EXPECT_EQ(rec->events.back(), "drag");
    EXPECT_EQ(rec->lastPosition, Vector2(420, 310));
    Release();
    // Up and click come before the drag ends (the pressed object also handles the drag).
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "click", "end"}));
}

// The limit is read from the event system's field: with 28 px a move of 20 records nothing after
// the press, while a move of exactly 28 adds a begin and a drag, giving three events.
TEST_F(EventSystemTest, ThresholdIsTheCurrentSystemsSetting) {
    // The field is changed on the fixture's system, so this makes sure that it is also the one in
    // charge.
    ASSERT_EQ(EventSystem::current(), events);
    events->pixelDragThreshold = 28;
    auto* rec =
        MakeGraphic<Image>("Knob", root(), {0, 0}, {200, 200})->gameObject()->AddComponent<Recorder>();
    Press(400, 300);
    MouseTo(420, 300);
    EXPECT_EQ(rec->events.size(), 1u);
    MouseTo(428, 300);
    EXPECT_EQ(rec->events.size(), 3u);
}

// A click is lost once another object than the pressed one handles the drag. In the threshold test
// above the pressed object was also the dragged one, and there the click survived.
TEST_F(EventSystemTest, DragTakenByAParentCancelsTheChildsClick) {
    auto* panel = MakeGraphic<Image>("Panel", root(), {0, 0}, {400, 400});
    auto* rec = panel->gameObject()->AddComponent<DragRecorder>();
    ClickCounter counter;
    // The button only clicks; dragging it drags the panel.
    MakeButton("Item", panel->transform(), {0, 0}, counter);
    Press(400, 300);
    MouseTo(450, 300);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"begin", "drag"}));
    // Back at the press point, so the release is over the button again. The click is withheld
    // because of the drag, not because of where the pointer is.
    MouseTo(400, 300);
    Release();
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_EQ(rec->events.back(), "end");
}

// With a camera canvas the hit test has to go through the canvas's camera. The button's centre is
// at screen (600, 400), so it spans x 550 to 650 and y 380 to 420: (640, 410) hits it and the
// screen centre misses, leaving the count at 1.
TEST_F(EventSystemTest, ButtonOnACameraCanvasClicksThroughItsCamera) {
    auto* camGo = GameObject::Create("UICamera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    ClickCounter counter;
    MakeButton("Play", root(), {200, 100}, counter);
    Press(640, 410);
    Release();
    EXPECT_EQ(counter.clicks, 1);
    Press(400, 300);
    Release();
    EXPECT_EQ(counter.clicks, 1);
}

// The buttons overlap between x 370 and 450. A press at 410 lies in both and goes to the later
// sibling alone; one at 355 is left of the upper button, which starts at 370, and reaches the
// lower one.
TEST_F(EventSystemTest, TopmostTargetWins) {
    ClickCounter under, over;
    MakeButton("Under", root(), {0, 0}, under);
    MakeButton("Over", root(), {20, 0}, over);  // a later sibling is drawn over
    Press(410, 300);
    Release();
    EXPECT_EQ(over.clicks, 1);
    EXPECT_EQ(under.clicks, 0);
    Press(355, 300);  // only the first one is there
    Release();
    EXPECT_EQ(under.clicks, 1);
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasWinsOverTheLaterOne) {
    // The second canvas is made later and keeps its default order, so without this value creation
    // order could decide who is on top.
    canvas->sortingOrder = 5;
    Canvas* second = MakeCanvas("Second");
    ClickCounter front, back;
    MakeButton("Front", root(), {0, 0}, front);
    MakeButton("Back", second->transform(), {0, 0}, back);
    Press(400, 300);
    Release();
    EXPECT_EQ(front.clicks, 1);
    EXPECT_EQ(back.clicks, 0);
}

// The cover has no click handler, yet it takes the hit and the button behind it gets nothing.
// Clearing raycastTarget takes the image out of hit testing while it stays in the scene.
TEST_F(EventSystemTest, APlainImageOnTopBlocksTheButton) {
    ClickCounter counter;
    MakeButton("Play", root(), {0, 0}, counter);
    auto* cover = MakeGraphic<Image>("Cover", root(), {0, 0}, {800, 600});
    Press(400, 300);
    Release();
    EXPECT_EQ(counter.clicks, 0);
    cover->raycastTarget = false;
    Press(400, 300);
    Release();
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(EventSystemTest, CanvasGroupsBlockAndLetThrough) {
    ClickCounter counter;
    MakeButton("Play", root(), {0, 0}, counter);
    auto* coverRoot = MakeRect("Overlay", root(), {0, 0}, {800, 600});
    auto* group = coverRoot->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0;  // invisible, yet still in the way
    // The group itself is on a bare rectangle; this child image is what gets hit, so the group's
    // settings have to reach its descendants.
    MakeGraphic<Image>("Shade", coverRoot->transform(), {0, 0}, {800, 600});
    Press(400, 300);
    Release();
    EXPECT_EQ(counter.clicks, 0);
    group->blocksRaycasts = false;
    Press(400, 300);
    Release();
    EXPECT_EQ(counter.clicks, 1);
}

// A button reacts only if both its own flag and the groups above it allow it. The first two rounds
// switch off one of these at a time, and the count stays at 0 through both.
TEST_F(EventSystemTest, NonInteractableGroupSilencesButtons) {
    auto* holder = MakeRect("Holder", root(), {0, 0}, {800, 600});
    auto* group = holder->gameObject()->AddComponent<CanvasGroup>();
    ClickCounter counter;
    auto* button = MakeButton("Play", holder->transform(), {0, 0}, counter);
    group->interactable = false;
    Press(400, 300);
    Release();
    EXPECT_EQ(counter.clicks, 0);
    group->interactable = true;
    button->interactable = false;
    Press(400, 300);
    Release();
    EXPECT_EQ(counter.clicks, 0);
    button->interactable = true;
    // A nested group that ignores its parents is not held back by them.
    group->interactable = false;
    // The new group sits on the button's own object and is interactable by default, so with the
    // parents ignored the holder's false no longer counts.
    auto* own = button->gameObject()->AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;
    Press(400, 300);
    Release();
    EXPECT_EQ(counter.clicks, 1);
}

// Both fingers go down in one frame on different buttons, centred at x 200 and 600. Lifting finger
// 3 clicks the left one while finger 4 is still down, so press state has to be kept per finger.
TEST_F(EventSystemTest, TouchesClickAndEachFingerIsItsOwnPointer) {
    ClickCounter left, right;
    MakeButton("Left", root(), {-200, 0}, left);
    MakeButton("Right", root(), {200, 0}, right);
    InputInjector::PressFinger(3, {200, 300});
    InputInjector::PressFinger(4, {600, 300});
    Frame();
    InputInjector::ReleaseFinger(3);
    Frame();
    EXPECT_EQ(left.clicks, 1);
    EXPECT_EQ(right.clicks, 0);
    InputInjector::ReleaseFinger(4);
    Frame();
    EXPECT_EQ(right.clicks, 1);
}

// The finger is still over the button when it is canceled, so position can't explain the missing
// click: a cancel ends the press without counting as a tap.
TEST_F(EventSystemTest, CanceledTouchDoesNotClick) {
    ClickCounter counter;
    MakeButton("Play", root(), {0, 0}, counter);
    InputInjector::PressFinger(0, {400, 300});
    Frame();
    InputInjector::CancelFinger(0);
    Frame();
    EXPECT_EQ(counter.clicks, 0);
}

// Finger 1 lands outside the knob, which spans 300 to 500 by 200 to 400, and finger 2 on it.
// Switching multi-touch off hides finger 2 without a lift, and the knob must still get its "up" so
// that it isn't left pressed, but no click.
TEST_F(EventSystemTest, TouchHiddenByMultiTouchOffLetsGoWithoutClick) {
    auto* rec =
        MakeGraphic<Image>("Knob", root(), {0, 0}, {200, 200})->gameObject()->AddComponent<Recorder>();
    InputInjector::PressFinger(1, {700, 500});
    InputInjector::PressFinger(2, {400, 300});
    Frame();
    Input::SetMultiTouchEnabled(false);
    Frame();
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(EventSystemTest, ToggleFlipsOnClick) {
    auto* img = MakeGraphic<Image>("Switch", root(), {0, 0}, {50, 50});
    // The check mark lies over the middle of the switch, so while it is shown a press at (400,
    // 300) lands on it first and the click has to find its way up to the Toggle on the parent.
    auto* check = MakeGraphic<Image>("Check", img->transform(), {0, 0}, {20, 20});
    auto* toggle = img->gameObject()->AddComponent<Toggle>();
    toggle->graphic = check;
    struct Seen {
        std::vector<bool> values;
        void On(bool v) { values.push_back(v); }
    } seen;
    toggle->onValueChanged.Add(&seen, &Seen::On);
    Press(400, 300);
    Release();
    // The toggle starts on, so the first click turns it off and hides the check mark; the second
    // turns it on again.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    Press(400, 300);
    Release();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(seen.values, (std::vector<bool>{false, true}));
}

// Hovering needs no button press. The box covers x 350 to 450 and y 250 to 350, so (10, 10) is
// over nothing.
TEST_F(EventSystemTest, PointerOverAGraphic) {
    MakeGraphic<Image>("Box", root(), {0, 0}, {100, 100});
    MouseTo(400, 300);
    EXPECT_TRUE(events->IsPointerOverGameObject());
    MouseTo(10, 10);
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

// Destroys the button from inside its own click event. The dispatch has to get through that, with
// both listeners counted once, and the second press must no longer find the button.
TEST_F(EventSystemTest, HandlerMayDestroyItsButton) {
    struct Destroyer {
        Button* button = nullptr;
        int clicks = 0;
        void OnClick() {
            ++clicks;
            Destroy(button->gameObject());
        }
    } destroyer;
    ClickCounter other;
    auto* b = MakeButton("Play", root(), {0, 0}, other);
    destroyer.button = b;
    b->onClick.Add(&destroyer, &Destroyer::OnClick);
    Press(400, 300);
    Release();
    EXPECT_EQ(destroyer.clicks, 1);
    EXPECT_EQ(other.clicks, 1);
    Press(400, 300);
    Release();
    EXPECT_EQ(destroyer.clicks, 1);
}

}  // namespace
}  // namespace engine
