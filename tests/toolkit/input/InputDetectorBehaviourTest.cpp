/*
 * Drives InputDetectorBehaviour with injected mouse and finger input and checks which messages are
 * heard, in which order, and what touch record they carry. Input is queued through InputInjector
 * and takes effect in the next Step; the probes then write "name:message" lines to one shared
 * journal and keep the sent values in their received list. TakeJournal empties the journal as it
 * returns it, so a call with its result ignored throws away the lines of the setup steps. Much of
 * the detector's state is class-wide (mask, camera list, held mouse, last touched detector), so
 * table-driven tests must release fingers and destroy objects before the next case starts.
 */
#include "toolkit/input/InputDetectorBehaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "tests/testing/ParamNames.h"
#include "tests/testing/WorldFixture.h"
#include "tests/toolkit/input/ToolkitProbe.h"
#include "toolkit/input/ToolkitInputClasses.h"

using namespace engine;
using toolkit_test::MakeProbeObject;
using toolkit_test::Probe;
using toolkit_test::TakeJournal;
using Lines = std::vector<std::string>;

namespace {

// Base fixture: a desktop world with one orthographic camera tagged MainCamera, plus helpers that
// build detectors and turn world points into screen points. Expected journal lines depend on the
// names given to MakeDetector and on the order in which the detectors are created.
class InputDetectorTest : public WorldTest {
protected:
    InputDetectorTest() {
        // The platform is a process-wide setting and one test switches it to Android, so it is set
        // here and put back in the destructor.
        Application::SetPlatform(Application::Platform::Desktop);
        RegisterToolkitInputClasses();
        toolkit_test::RegisterProbe();
        // Drops whatever an earlier test left in the journal, so the first comparison sees this
        // test's lines alone.
        TakeJournal();
        // At z -10 the camera looks along +z, so a smaller z is nearer to it. The tests that put
        // one box in front of another rely on this.
        mainCamera = MakeCamera("Main", Vector3(0, 0, -10));
        mainCamera->gameObject()->SetTag("MainCamera");
    }
    ~InputDetectorTest() override { Application::SetPlatform(Application::Platform::Desktop); }

    // The Make helpers are static so that a scene builder lambda can call them without capturing
    // the fixture.
    static Camera* MakeCamera(const std::string& name, const Vector3& position, float depth = 0) {
        auto* cam = GameObject::Create(name)->AddComponent<Camera>();
        // With an orthographic camera a world point's screen position does not depend on its z, so
        // tests can aim at z 0 and still hit boxes placed at other depths.
        cam->orthographic = true;
        cam->depth = depth;
        cam->transform()->SetPosition(position);
        return cam;
    }
    // A unit box with a detector and a probe labelled by its name.
    static InputDetectorBehaviour* MakeDetector(const std::string& name, const Vector3& position) {
        // The probe sits on the detector's own object, so messages sent to that object appear
        // under the detector's name.
        Probe* probe = MakeProbeObject(name);
        GameObject* go = probe->gameObject();
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>();
        return go->AddComponent<InputDetectorBehaviour>();
    }
    // A null cam means the current mainCamera, which is read at call time; a test that replaces
    // the camera must update the member before it calls this.
    Vector2 ScreenOf(const Vector3& world, Camera* cam = nullptr) const {
        Vector3 s = (cam ? cam : mainCamera)->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Returns the shared record itself, so comparing two results with EXPECT_EQ tells whether two
    // messages carried the same object, not whether their fields match. The result is null if the
    // value holds no such record.
    static std::shared_ptr<InputDetectorTouch> TouchOf(const Value& v) {
        return v.AsRecord<InputDetectorTouch>();
    }

    // Mouse press at p (one frame), then release at r (one frame).
    void MouseDown(const Vector2& p) {
        // Position and button are both injected before the single Step, so the press is handled at
        // p and not at the pointer's previous place.
        InputInjector::MouseMove(p);
        InputInjector::MouseButton(0, true);
        Step();
    }
    void MouseUp(const Vector2& p) {
        InputInjector::MouseMove(p);
        InputInjector::MouseButton(0, false);
        Step();
    }

    // Not owned: the camera belongs to its GameObject and goes away with it, so a test that loads
    // another scene has to assign a new one.
    Camera* mainCamera = nullptr;
};

// The same five messages are expected from the mouse, reported as finger 0, and from a real finger
// with id 3. OnTouchAndRelease is sent in addition to OnTouchRelease when the release lands on the
// detector that was touched last.
TEST_F(InputDetectorTest, TapGivesTouchThenReleasePairWithOneSharedRecordPerFrame) {
    struct Case {
        const char* name;
        bool mouse;
        int finger;
    } cases[] = {{"mouse", true, 0}, {"finger", false, 3}};
    for (const Case& c : cases) {
        InputDetectorBehaviour* d = MakeDetector("D", Vector3(1, 1, 0));
        Probe* probe = d->GetComponent<Probe>();
        // The point is off the box's centre on purpose: the box covers 0.5 to 1.5 on x and y, so a
        // worldPosition taken from the object's position would give 1, 1 and fail the checks
        // below.
        Vector2 at = ScreenOf(Vector3(1.2f, 1.1f, 0));
        if (c.mouse)
            MouseDown(at);
        else
            InputInjector::PressFinger(c.finger, at), Step();
        EXPECT_EQ(TakeJournal(), (Lines{"D:OnTouch", "D:OnTouchAnywhere"})) << c.name;
        EXPECT_EQ(InputDetectorBehaviour::lastTouchedDetector(), d);
        if (c.mouse)
            MouseUp(at);
        else
            InputInjector::ReleaseFinger(c.finger, at), Step();
        EXPECT_EQ(TakeJournal(),
                  (Lines{"D:OnTouchRelease", "D:OnTouchAndRelease", "D:OnTouchReleaseAnywhere"}))
            << c.name;
        EXPECT_EQ(InputDetectorBehaviour::lastTouchedDetector(), nullptr);

        // TakeJournal does not empty received, so it holds both frames: 0 OnTouch, 1
        // OnTouchAnywhere, 2 OnTouchRelease, 3 OnTouchAndRelease, 4 OnTouchReleaseAnywhere.
        ASSERT_EQ(probe->received.size(), 5u);
        auto press = TouchOf(probe->received[0].second);
        ASSERT_TRUE(press);
        EXPECT_EQ(press, TouchOf(probe->received[1].second)) << "one record per touch and frame";
        EXPECT_NE(press, TouchOf(probe->received[2].second)) << "a new record in the next frame";
        EXPECT_EQ(TouchOf(probe->received[2].second), TouchOf(probe->received[4].second));
        EXPECT_EQ(press->fingerId, c.finger);
        EXPECT_NEAR(press->position.x, at.x, 1e-3f);
        EXPECT_NEAR(press->position.y, at.y, 1e-3f);
        EXPECT_EQ(press->source, d);
        // The ray from the orthographic camera meets the box's front face.
        EXPECT_NEAR(press->worldPosition.x, 1.2f, 1e-3f);
        EXPECT_NEAR(press->worldPosition.y, 1.1f, 1e-3f);
        // The unit box is centred at z 0, so its near face is at 0 - 0.5 = -0.5.
        EXPECT_NEAR(press->worldPosition.z, -0.5f, 1e-3f);
        // Without this the next case would have two overlapping boxes named D, and the broadcasts
        // would be heard twice.
        DestroyImmediate(d->gameObject());
    }
}

TEST_F(InputDetectorTest, TouchOnNothingReachesOnlyTheBroadcastsWithNoSource) {
    InputDetectorBehaviour* d = MakeDetector("D", Vector3(3, 0, 0));
    Probe* probe = d->GetComponent<Probe>();
    // The box covers x 2.5 to 3.5, so a finger at x -3 misses it. The touch is still broadcast,
    // with a null source and a zero worldPosition.
    InputInjector::PressFinger(1, ScreenOf(Vector3(-3, 0, 0)));
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"D:OnTouchAnywhere"}));
    auto rec = TouchOf(probe->received.at(0).second);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->source, nullptr);
    EXPECT_EQ(rec->worldPosition, Vector3(0));
    EXPECT_EQ(rec->fingerId, 1);
}

// A release is reported to the detector under the finger, not to the one that was pressed. D2 gets
// OnTouchRelease but no OnTouchAndRelease, because the last touched detector was D1.
TEST_F(InputDetectorTest, ReleaseOnAnotherDetectorHasNoPairing) {
    MakeDetector("D1", Vector3(-2, 0, 0));
    MakeDetector("D2", Vector3(2, 0, 0));
    InputInjector::PressFinger(1, ScreenOf(Vector3(-2, 0, 0)));
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"D1:OnTouch", "D1:OnTouchAnywhere", "D2:OnTouchAnywhere"}));
    InputInjector::MoveFinger(1, ScreenOf(Vector3(2, 0, 0)));
    Step();
    EXPECT_EQ(TakeJournal(), Lines{}) << "no detector detects moves";
    InputInjector::ReleaseFinger(1, ScreenOf(Vector3(2, 0, 0)));
    Step();
    EXPECT_EQ(TakeJournal(),
              (Lines{"D2:OnTouchRelease", "D1:OnTouchReleaseAnywhere", "D2:OnTouchReleaseAnywhere"}));
    // A release that lands on a detector clears the last touched detector even when the two do not
    // match.
    EXPECT_EQ(InputDetectorBehaviour::lastTouchedDetector(), nullptr);
}

// The last touched detector is one slot shared by all fingers. Finger 1 stores D1, finger 2
// overwrites it with D2, so finger 1's release over D1 is no longer a pair and OnTouchAndRelease
// is left out.
TEST_F(InputDetectorTest, SecondFingerTakesThePairingAway) {
    MakeDetector("D1", Vector3(-2, 0, 0));
    MakeDetector("D2", Vector3(2, 0, 0));
    InputInjector::PressFinger(1, ScreenOf(Vector3(-2, 0, 0)));
    Step();
    InputInjector::PressFinger(2, ScreenOf(Vector3(2, 0, 0)));
    Step();
    TakeJournal();
    // Without a position the finger is lifted where it was last, here over D1.
    InputInjector::ReleaseFinger(1);
    Step();
    EXPECT_EQ(TakeJournal(),
              (Lines{"D1:OnTouchRelease", "D1:OnTouchReleaseAnywhere", "D2:OnTouchReleaseAnywhere"}));
}

// The release at 4, 4 misses the box, which ends at 0.5, so there is no hit detector and the slot
// keeps D. Compare the release on another detector, which clears it.
TEST_F(InputDetectorTest, ReleaseOverNothingKeepsLastTouchedDetector) {
    InputDetectorBehaviour* d = MakeDetector("D", Vector3(0, 0, 0));
    InputInjector::PressFinger(1, ScreenOf(Vector3(0, 0, 0)));
    Step();
    InputInjector::ReleaseFinger(1, ScreenOf(Vector3(4, 4, 0)));
    Step();
    EXPECT_EQ(InputDetectorBehaviour::lastTouchedDetector(), d);
}

// A canceled finger is not treated as a release: neither OnTouchRelease nor the
// OnTouchReleaseAnywhere broadcast goes out.
TEST_F(InputDetectorTest, CanceledFingerSendsNothing) {
    MakeDetector("D", Vector3(0, 0, 0));
    InputInjector::PressFinger(1, ScreenOf(Vector3(0, 0, 0)));
    Step();
    TakeJournal();
    InputInjector::CancelFinger(1);
    Step();
    EXPECT_EQ(TakeJournal(), Lines{});
}

// OnTouchMoveAnywhere goes to the detectors with detectMove set, wherever the finger is. When the
// detector under the finger does not detect moves, the record has no source even though the finger
// is over it, as the second row shows.
TEST_F(InputDetectorTest, MovesDependOnDetectMove) {
    struct Case {
        const char* name;
        bool dMoves;  // the detector under the finger
        bool eMoves;  // another detector
        Lines heard;
        bool sourceSet;
    } cases[] = {
        {"hit detector detects moves", true, false, {"D:OnTouchMove", "D:OnTouchMoveAnywhere"}, true},
        {"only another detector detects moves", false, true, {"E:OnTouchMoveAnywhere"}, false},
        {"both", true, true, {"D:OnTouchMove", "D:OnTouchMoveAnywhere", "E:OnTouchMoveAnywhere"}, true},
        {"none", false, false, {}, false},
    };
    for (const Case& c : cases) {
        InputDetectorBehaviour* d = MakeDetector("D", Vector3(0, 0, 0));
        InputDetectorBehaviour* e = MakeDetector("E", Vector3(4, 3, 0));
        d->detectMove = c.dMoves;
        e->detectMove = c.eMoves;
        InputInjector::PressFinger(1, ScreenOf(Vector3(0, 0, 0)));
        Step();
        TakeJournal();
        InputInjector::MoveFinger(1, ScreenOf(Vector3(0.2f, 0.1f, 0)));
        Step();
        EXPECT_EQ(TakeJournal(), c.heard) << c.name;
        // Picks a probe that heard the move: E when E alone detects moves, otherwise D. In the
        // last row nothing is heard and the probe is not used.
        Probe* probe = (c.eMoves && !c.dMoves ? e : d)->GetComponent<Probe>();
        if (!c.heard.empty()) {
            auto rec = TouchOf(probe->received.back().second);
            ASSERT_TRUE(rec) << c.name;
            // The two checks together allow exactly two outcomes: the source is D, or it is null.
            // Any other detector as source would fail one of them.
            EXPECT_EQ(rec->source == d, c.sourceSet) << c.name;
            EXPECT_EQ(rec->source == nullptr, !c.sourceSet) << c.name;
        }
        // Finger 1 is used again in the next case, so it has to be lifted first for that case to
        // begin with a new press.
        InputInjector::ReleaseFinger(1);
        Step();
        DestroyImmediate(d->gameObject());
        DestroyImmediate(e->gameObject());
    }
}

TEST_F(InputDetectorTest, MouseMovesWhileHeldAndStationaryFramesSendNothing) {
    InputDetectorBehaviour* d = MakeDetector("D", Vector3(0, 0, 0));
    d->detectMove = true;
    MouseDown(ScreenOf(Vector3(0, 0, 0)));
    TakeJournal();
    Step();  // held, not moved
    EXPECT_EQ(TakeJournal(), Lines{});
    InputInjector::MouseMove(ScreenOf(Vector3(0.1f, 0, 0)));
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"D:OnTouchMove", "D:OnTouchMoveAnywhere"}));
    // The pointer moves from 0.1 to 0.3 in the same frame as the button goes up. That frame yields
    // the release messages and no move, and since 0.3 is still inside the box the release pairs
    // with the press.
    InputInjector::MouseMove(ScreenOf(Vector3(0.3f, 0, 0)));  // moves without the button after release
    InputInjector::MouseButton(0, false);
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"D:OnTouchRelease", "D:OnTouchAndRelease", "D:OnTouchReleaseAnywhere"}));
    InputInjector::MouseMove(ScreenOf(Vector3(0.5f, 0, 0)));
    Step();
    EXPECT_EQ(TakeJournal(), Lines{});
}

// The held-mouse state is class-wide, so disabling a detector that has nothing to do with the
// press clears it too, together with the last mouse position. Moves then stay silent although the
// button is still down.
TEST_F(InputDetectorTest, DisablingAnyDetectorResetsTheHeldMouse) {
    InputDetectorBehaviour* d = MakeDetector("D", Vector3(0, 0, 0));
    InputDetectorBehaviour* other = MakeDetector("Other", Vector3(4, 3, 0));
    d->detectMove = true;
    MouseDown(ScreenOf(Vector3(0, 0, 0)));
    EXPECT_TRUE(InputDetectorBehaviour::mouseDown());
    other->SetEnabled(false);
    EXPECT_FALSE(InputDetectorBehaviour::mouseDown());
    EXPECT_EQ(InputDetectorBehaviour::lastMousePosition(), Vector3(0));
    TakeJournal();
    InputInjector::MouseMove(ScreenOf(Vector3(0.2f, 0, 0)));
    Step();
    EXPECT_EQ(TakeJournal(), Lines{}) << "no moves until released";
    MouseUp(ScreenOf(Vector3(0.2f, 0, 0)));
    // The last touched detector survives the reset, so D still gets its pair. Other is disabled
    // and hears the broadcast all the same.
    EXPECT_EQ(TakeJournal(), (Lines{"D:OnTouchRelease", "D:OnTouchAndRelease", "D:OnTouchReleaseAnywhere",
                                    "Other:OnTouchReleaseAnywhere"}));
}

// L is in the tables of both On and Off, so its counts show who sent what. Two detectors, On and
// Third, are enabled; if each of them ran the frame's input, L would count two OnTouch and four
// OnTouchAnywhere instead of one and two.
TEST_F(InputDetectorTest, DisabledDetectorGetsBroadcastsOnlyAndOneDetectorDoesTheFrame) {
    InputDetectorBehaviour* on = MakeDetector("On", Vector3(-2, 0, 0));
    InputDetectorBehaviour* off = MakeDetector("Off", Vector3(2, 0, 0));
    MakeDetector("Third", Vector3(0, 4, 0));
    off->SetEnabled(false);
    Probe* l = MakeProbeObject("L");
    on->addExternalListener(l->gameObject());
    off->addExternalListener(l->gameObject());

    InputInjector::PressFinger(1, ScreenOf(Vector3(-2, 0, 0)));
    Step();
    EXPECT_EQ(l->Count("OnTouch"), 1);
    EXPECT_EQ(l->Count("OnTouchAnywhere"), 2);
    InputInjector::ReleaseFinger(1);
    Step();

    // Clears the first touch so that received.at(0) below is the record of the second one, made
    // over the disabled detector.
    l->received.clear();
    TakeJournal();
    InputInjector::PressFinger(1, ScreenOf(Vector3(2, 0, 0)));
    Step();
    // Detectors are visited in creation order and each one walks its whole table before the next
    // starts, which is why L appears after On and again after Off.
    EXPECT_EQ(TakeJournal(), (Lines{"On:OnTouchAnywhere", "L:OnTouchAnywhere", "Off:OnTouchAnywhere",
                                    "L:OnTouchAnywhere", "Third:OnTouchAnywhere"}));
    auto rec = TouchOf(l->received.at(0).second);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->source, nullptr) << "a disabled detector does not handle the touch";
}

TEST_F(InputDetectorTest, ExternalListenersHearInTableOrderAfterTheDetectorObject) {
    InputDetectorBehaviour* d = MakeDetector("D", Vector3(0, 0, 0));
    Probe* a = MakeProbeObject("A");
    Probe* b = MakeProbeObject("B");
    d->addExternalListener(a->gameObject());
    d->addExternalListener(b->gameObject());
    d->addExternalListener(a->gameObject());  // no duplicate check: A hears twice
    // The table goes from D, A, B, A to D, A, A. The detector's own object is the first entry
    // without having been added here.
    d->removeExternalListener(b->gameObject());
    MouseDown(ScreenOf(Vector3(0, 0, 0)));
    EXPECT_EQ(TakeJournal(), (Lines{"D:OnTouch", "A:OnTouch", "A:OnTouch", "D:OnTouchAnywhere",
                                    "A:OnTouchAnywhere", "A:OnTouchAnywhere"}));
    MouseUp(ScreenOf(Vector3(0, 0, 0)));
    EXPECT_EQ(TakeJournal(),
              (Lines{"D:OnTouchRelease", "D:OnTouchAndRelease", "A:OnTouchRelease", "A:OnTouchAndRelease",
                     "A:OnTouchRelease", "A:OnTouchAndRelease", "D:OnTouchReleaseAnywhere",
                     "A:OnTouchReleaseAnywhere", "A:OnTouchReleaseAnywhere"}));
}

// Listeners can be added before the detector has run Awake. Its own object must still end up first
// in the table, and the earlier entries must not be lost when Awake puts it there.
TEST_F(InputDetectorTest, ListenersAddedBeforeAwakeAreKept) {
    struct Case {
        const char* name;
        bool inScene;     // added while a scene builder runs (Awake after the build)
        bool inactive;    // added while the detector's object is inactive
    };
    for (const Case& c : {Case{"scene builder", true, false}, Case{"inactive object", false, true}}) {
        SCOPED_TRACE(c.name);
        // The case is captured by copy, so the registered builder does not depend on the loop
        // variable staying alive.
        SceneManager::AddToBuild(c.name, [c] {
            if (!c.inScene)
                return;
            InputDetectorBehaviour* d = MakeDetector("D", Vector3(0, 0, 0));
            d->addExternalListener(MakeProbeObject("L")->gameObject());
        });
        SceneManager::LoadScene(c.name);
        Step();
        // The fixture's camera does not carry over into the loaded scene, so mainCamera is pointed
        // at a new one before ScreenOf is used again.
        mainCamera = MakeCamera("Main", Vector3(0, 0, -10));
        mainCamera->gameObject()->SetTag("MainCamera");
        if (c.inactive) {
            // Built by hand because MakeDetector works on an active object. Here the object must
            // be inactive before the detector is added, so that Awake is held back until
            // SetActive(true), after the listener is in the table.
            Probe* holder = MakeProbeObject("D");
            holder->gameObject()->SetActive(false);
            holder->gameObject()->AddComponent<BoxCollider>();
            auto* d = holder->gameObject()->AddComponent<InputDetectorBehaviour>();
            d->addExternalListener(MakeProbeObject("L")->gameObject());
            holder->gameObject()->SetActive(true);
        }
        Step();
        auto* d = FindObjectOfType<InputDetectorBehaviour>();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->listenerTable().size(), 2u);
        EXPECT_EQ(d->listenerTable()[0].Get(), d->gameObject()) << "the detector's own object comes first";
        TakeJournal();
        MouseDown(ScreenOf(Vector3(0, 0, 0)));
        MouseUp(ScreenOf(Vector3(0, 0, 0)));
        Lines heard;
        // Keeps the lines of the external listener alone; D's own messages are not the point here.
        for (const std::string& line : TakeJournal())
            if (line.rfind("L:", 0) == 0)
                heard.push_back(line);
        EXPECT_EQ(heard, (Lines{"L:OnTouch", "L:OnTouchAnywhere", "L:OnTouchRelease", "L:OnTouchAndRelease",
                                "L:OnTouchReleaseAnywhere"}));
    }
}

TEST_F(InputDetectorTest, DestroyedListenerInTableIsDroppedByTheNextBroadcast) {
    InputDetectorBehaviour* d = MakeDetector("D", Vector3(0, 0, 0));
    Probe* a = MakeProbeObject("A");
    Probe* b = MakeProbeObject("B");
    d->addExternalListener(a->gameObject());
    d->addExternalListener(b->gameObject());
    Destroy(a->gameObject());
    Step();
    // Destroying a listener does not touch the table: D, the dead A and B are still three entries.
    // The broadcast below skips the dead entry and erases it, leaving two.
    EXPECT_EQ(d->listenerTable().size(), 3u);
    InputInjector::PressFinger(1, ScreenOf(Vector3(5, 3, 0)));  // over nothing
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"D:OnTouchAnywhere", "B:OnTouchAnywhere"}));
    EXPECT_EQ(d->listenerTable().size(), 2u);
}

// With the flag off, the first collider on the ray decides: the wall has no detector, so the touch
// hits nothing. With it on, colliders without a detector are passed over and D behind the wall is
// found.
TEST_F(InputDetectorTest, NearestHitModeSeesThroughPlainColliders) {
    struct Case {
        bool nearestHit;
        Lines heard;
    } cases[] = {
        {false, {"D:OnTouchAnywhere"}},
        {true, {"D:OnTouch", "D:OnTouchAnywhere"}},
    };
    for (const Case& c : cases) {
        InputDetectorBehaviour::considerOnlyColliderWithScriptAttached = c.nearestHit;
        TakeJournal();
        InputDetectorBehaviour* d = MakeDetector("D", Vector3(0, 0, 2));
        GameObject* wall = GameObject::Create("Wall");  // in front, no detector
        // The wall covers z -0.25 to 0.25. D stands at z 2 with its near face at 1.5, so the ray
        // from z -10 meets the wall first.
        wall->AddComponent<BoxCollider>()->SetSize(Vector3(3, 3, 0.5f));
        InputInjector::PressFinger(1, ScreenOf(Vector3(0, 0, 0)));
        Step();
        EXPECT_EQ(TakeJournal(), c.heard) << c.nearestHit;
        auto rec = TouchOf(d->GetComponent<Probe>()->received.back().second);
        ASSERT_TRUE(rec);
        if (c.nearestHit) {
            // 2 - 0.5 = 1.5. A hit point taken from the wall would be -0.25.
            EXPECT_NEAR(rec->worldPosition.z, 1.5f, 1e-3f) << "the detector's face, behind the wall";
        }
        InputInjector::ReleaseFinger(1);
        Step();
        DestroyImmediate(d->gameObject());
        DestroyImmediate(wall);
    }
}

// A mask of -1 stands for the culling mask of the camera being cast. Any other value replaces it,
// so the third row hits although the camera itself shows no layer at all.
TEST_F(InputDetectorTest, MaskSelectsLayers) {
    struct Case {
        const char* name;
        int mask;
        int cullingMask;
        bool hit;
    } cases[] = {
        {"-1 uses the camera's culling mask (layer shown)", -1, -1, true},
        {"-1 uses the camera's culling mask (layer hidden)", -1, ~(1 << 8), false},
        {"mask with the layer", 1 << 8, 0, true},
        {"mask without the layer", 1 << 0, -1, false},
    };
    for (const Case& c : cases) {
        InputDetectorBehaviour::mask = c.mask;
        mainCamera->cullingMask = c.cullingMask;
        InputDetectorBehaviour* d = MakeDetector("D", Vector3(0, 0, 0));
        // Layer 8 matches bit 1 << 8 in the table. The second row clears just that bit, and the
        // fourth allows layer 0 alone.
        d->gameObject()->SetLayer(8);
        InputInjector::PressFinger(1, ScreenOf(Vector3(0, 0, 0)));
        Step();
        EXPECT_EQ(d->GetComponent<Probe>()->Count("OnTouch"), c.hit ? 1 : 0) << c.name;
        InputInjector::ReleaseFinger(1);
        Step();
        DestroyImmediate(d->gameObject());
    }
}

// Two cameras 100 units apart each see a different detector at the screen centre, so the name of
// the detector hit tells which camera was cast. When both can be cast, the one with the greater
// depth wins: Cam1 with depth 1, which sees Far.
TEST_F(InputDetectorTest, ExclusiveCamerasDecideWhichCamerasAreCast) {
    enum class Setup { None, OnlyMain, OnlyOther, BothMainFirst, MainDisabled, MainDestroyed };
    struct Case {
        Setup setup;
        const char* hit;  // the detector hit at the screen centre, or "" for none
        bool warning;
    } cases[] = {
        {Setup::None, "Far", false},  // the deeper camera decides
        {Setup::OnlyMain, "Near", false},
        {Setup::OnlyOther, "Far", false},
        {Setup::BothMainFirst, "Far", false},  // sorted by depth, in place
        {Setup::MainDisabled, "", false},
        // A camera destroyed while listed is dropped; an empty list means every camera.
        {Setup::MainDestroyed, "Far", true},
    };
    for (const Case& c : cases) {
        // Empties the list, which still names cameras of the previous case.
        InputDetectorBehaviour::SetExclusiveCamera(nullptr);
        Camera* main = MakeCamera("Cam0", Vector3(0, 0, -10), 0);
        Camera* other = MakeCamera("Cam1", Vector3(100, 0, -10), 1);
        // The fixture's camera also looks at Near, so it is switched off to leave the choice to
        // Cam0 and Cam1. It is switched on again at the end of each case.
        mainCamera->SetEnabled(false);
        InputDetectorBehaviour* nearD = MakeDetector("Near", Vector3(0, 0, 0));
        InputDetectorBehaviour* farD = MakeDetector("Far", Vector3(100, 0, 0));
        switch (c.setup) {
            case Setup::None:
                break;
            case Setup::OnlyMain:
                InputDetectorBehaviour::AddExclusiveCamera(main);
                break;
            case Setup::OnlyOther:
                InputDetectorBehaviour::SetExclusiveCamera(other);
                break;
            case Setup::BothMainFirst:
                InputDetectorBehaviour::AddExclusiveCamera(main);
                InputDetectorBehaviour::AddExclusiveCamera(other);
                break;
            // A disabled camera stays in the list but is not cast. The list is not empty, so there
            // is no fallback to the other cameras and nothing is hit.
            case Setup::MainDisabled:
                InputDetectorBehaviour::AddExclusiveCamera(main);
                main->SetEnabled(false);
                break;
            case Setup::MainDestroyed:
                InputDetectorBehaviour::AddExclusiveCamera(main);
                DestroyImmediate(main->gameObject());
                break;
        }
        // Makes the warning count below cover this case's touch alone.
        Debug::ClearCapture();
        InputInjector::PressFinger(1, Vector2(512, 384));
        Step();
        // Names are joined, so a touch that reached both detectors would give "NearFar" and match
        // no row.
        std::string hit;
        for (auto* d : {nearD, farD})
            if (d->GetComponent<Probe>()->Count("OnTouch"))
                hit += d->gameObject()->name();
        EXPECT_EQ(hit, c.hit) << static_cast<int>(c.setup);
        EXPECT_EQ(Debug::Count(LogType::Warning), c.warning ? 1 : 0) << static_cast<int>(c.setup);
        if (c.setup == Setup::BothMainFirst) {
            ASSERT_EQ(InputDetectorBehaviour::exclusiveCameras().size(), 2u);
            // main was added first, but the cast sorts the list itself, so afterwards the deeper
            // camera is at the front.
            EXPECT_EQ(InputDetectorBehaviour::exclusiveCameras()[0], other);
        }
        if (c.setup == Setup::MainDestroyed) {
            EXPECT_TRUE(InputDetectorBehaviour::exclusiveCameras().empty());
        }
        InputInjector::ReleaseFinger(1);
        Step();
        for (auto* go : {nearD->gameObject(), farD->gameObject(), other->gameObject()}) DestroyImmediate(go);
        // In the destroyed case main is already gone and the pointer must not be used.
        if (c.setup != Setup::MainDestroyed)
            DestroyImmediate(main->gameObject());
        mainCamera->SetEnabled(true);
    }
}

// The list accepts the same camera twice. From a, b, a the first a is taken out, which leaves b,
// a; removing every match would leave one entry.
TEST_F(InputDetectorTest, RemoveExclusiveCameraRemovesTheFirstOccurrence) {
    Camera* a = MakeCamera("A", Vector3(0, 0, -10));
    Camera* b = MakeCamera("B", Vector3(0, 0, -10));
    InputDetectorBehaviour::AddExclusiveCamera(a);
    InputDetectorBehaviour::AddExclusiveCamera(b);
    InputDetectorBehaviour::AddExclusiveCamera(a);
    InputDetectorBehaviour::RemoveExclusiveCamera(a);
    ASSERT_EQ(InputDetectorBehaviour::exclusiveCameras().size(), 2u);
    EXPECT_EQ(InputDetectorBehaviour::exclusiveCameras()[0], b);
    EXPECT_EQ(InputDetectorBehaviour::exclusiveCameras()[1], a);
}

TEST_F(InputDetectorTest, TouchesFirstThenTheMouseAsFingerZero) {
    MakeDetector("D", Vector3(0, 0, 0));
    auto* probe = GameObject::Find("D")->GetComponent<Probe>();
    InputInjector::PressFinger(5, ScreenOf(Vector3(0, 0, 0)));
    InputInjector::MouseMove(ScreenOf(Vector3(0.1f, 0, 0)));
    InputInjector::MouseButton(0, true);
    Step();
    ASSERT_EQ(probe->Count("OnTouch"), 2);
    EXPECT_EQ(TouchOf(probe->received[0].second)->fingerId, 5);
    // Each touch adds two entries, OnTouch and OnTouchAnywhere. Finger 5 fills 0 and 1, so the
    // mouse's OnTouch is at index 2.
    EXPECT_EQ(TouchOf(probe->received[2].second)->fingerId, 0);
}

// On Android the mouse already arrives as a touch. A detector that also polled the mouse would
// count two OnTouch for one press, so the count of 1 and the unset mouseDown show that it is left
// alone.
TEST_F(InputDetectorTest, OnTouchDevicesTheMouseIsNotReadTwice) {
    Application::SetPlatform(Application::Platform::Android);
    MakeDetector("D", Vector3(0, 0, 0));
    auto* probe = GameObject::Find("D")->GetComponent<Probe>();
    MouseDown(ScreenOf(Vector3(0, 0, 0)));  // the engine makes finger 0 of it
    EXPECT_EQ(probe->Count("OnTouch"), 1);
    EXPECT_FALSE(InputDetectorBehaviour::mouseDown());
}

// Receivers that change the detectors while a broadcast walks them.
TEST_F(InputDetectorTest, DetectorsChangedDuringBroadcast) {
    InputDetectorBehaviour* a = MakeDetector("A", Vector3(-4, 0, 0));
    InputDetectorBehaviour* b = MakeDetector("B", Vector3(0, 0, 0));
    InputDetectorBehaviour* c = MakeDetector("C", Vector3(4, 0, 0));
    Probe* extra = MakeProbeObject("X");
    b->addExternalListener(extra->gameObject());
    // Runs in the middle of the broadcast, while A is being served. It adds a detector, shortens
    // B's table and destroys C, all of which the walk still has to cope with.
    a->GetComponent<Probe>()->hook = [&](Probe&, const std::string& m, const Value&) {
        if (m != "OnTouchAnywhere")
            return;
        MakeDetector("New", Vector3(0, 4, 0));  // waits for the next touch
        b->removeExternalListener(extra->gameObject());
        DestroyImmediate(c->gameObject());
    };
    InputInjector::PressFinger(1, ScreenOf(Vector3(0, 3, 0)));
    Step();
    // The new detector is not visited in the running broadcast, while the removals take effect at
    // once: X is gone from B's table before B is reached, and C is skipped.
    EXPECT_EQ(TakeJournal(), (Lines{"A:OnTouchAnywhere", "B:OnTouchAnywhere"}));
    a->GetComponent<Probe>()->hook = nullptr;
    InputInjector::ReleaseFinger(1);
    Step();
    EXPECT_EQ(TakeJournal(),
              (Lines{"A:OnTouchReleaseAnywhere", "B:OnTouchReleaseAnywhere", "New:OnTouchReleaseAnywhere"}));
    // A, B and New; C left the list when it was destroyed.
    EXPECT_EQ(InputDetectorBehaviour::instances().size(), 3u);
}

// Once D is destroyed in its first message, the rest of its table is abandoned: After still exists
// but hears nothing. No detector is left for the broadcast either.
TEST_F(InputDetectorTest, ReceiverDestroyingTheHitDetectorStopsItsTable) {
    InputDetectorBehaviour* d = MakeDetector("D", Vector3(0, 0, 0));
    Probe* after = MakeProbeObject("After");
    d->addExternalListener(after->gameObject());
    d->GetComponent<Probe>()->hook = [&](Probe& self, const std::string& m, const Value&) {
        if (m == "OnTouch")
            DestroyImmediate(self.gameObject());
    };
    InputInjector::PressFinger(1, ScreenOf(Vector3(0, 0, 0)));
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"D:OnTouch"}));
    EXPECT_TRUE(InputDetectorBehaviour::instances().empty());
}

TEST_F(InputDetectorTest, ClassWideStateIsResetForANewWorld) {
    // The mask, the flag, the camera list and the held mouse are moved off their defaults first,
    // so the checks after the reset cannot pass by accident.
    InputDetectorBehaviour::mask = 4;
    InputDetectorBehaviour::considerOnlyColliderWithScriptAttached = true;
    InputDetectorBehaviour::AddExclusiveCamera(mainCamera);
    MakeDetector("D", Vector3(0, 0, 0));
    MouseDown(ScreenOf(Vector3(0, 0, 0)));
    ResetRegistry::RunAll();  // what a new World does
    EXPECT_EQ(InputDetectorBehaviour::mask, -1);
    EXPECT_FALSE(InputDetectorBehaviour::considerOnlyColliderWithScriptAttached);
    EXPECT_TRUE(InputDetectorBehaviour::exclusiveCameras().empty());
    // D's object has not been destroyed here; the reset empties the class-wide list by itself.
    EXPECT_TRUE(InputDetectorBehaviour::instances().empty());
    EXPECT_FALSE(InputDetectorBehaviour::mouseDown());
    EXPECT_EQ(InputDetectorBehaviour::lastTouchedDetector(), nullptr);
}

}  // namespace

namespace {

// The only enabled detector switches itself off while it handles a touch, so no
// LateUpdate clears the frame's flag; it is switched on again and tapped at once.
TEST_F(InputDetectorTest, DetectorDisabledInItsOwnTouchStillHearsTheNextTap) {
    struct Case {
        const char* name;
        bool destroy;  // destroyed and replaced instead of disabled
    } cases[] = {{"disabled", false}, {"destroyed", true}};
    for (const Case& c : cases) {
        InputDetectorBehaviour* d = MakeDetector("D", Vector3(0, 0, 0));
        d->GetComponent<Probe>()->hook = [&](Probe& self, const std::string& m, const Value&) {
            if (m != "OnTouch")
                return;
            if (c.destroy)
                DestroyImmediate(self.gameObject());
            else
                self.GetComponent<InputDetectorBehaviour>()->SetEnabled(false);
        };
        InputInjector::PressFinger(1, ScreenOf(Vector3(0, 0, 0)));
        Step();
        InputInjector::ReleaseFinger(1);
        Step();
        // The flag marks a frame's input as handled and is still set from the first touch, two
        // steps ago. A detector that is enabled or created now must not take it for its own frame,
        // or the next tap would be lost.
        EXPECT_TRUE(InputDetectorBehaviour::processed()) << c.name << ": nobody cleared the flag";
        if (c.destroy) {
            d = MakeDetector("D", Vector3(0, 0, 0));
        } else {
            // The hook has to go first, or the detector would switch itself off again on the next
            // touch. In the destroyed case it went away with the old probe.
            d->GetComponent<Probe>()->hook = nullptr;
            d->SetEnabled(true);
        }
        TakeJournal();
        InputInjector::PressFinger(2, ScreenOf(Vector3(0, 0, 0)));
        Step();
        EXPECT_EQ(TakeJournal(), (Lines{"D:OnTouch", "D:OnTouchAnywhere"})) << c.name;
        InputInjector::ReleaseFinger(2);
        Step();
        DestroyImmediate(d->gameObject());
    }
}

}  // namespace

namespace {

// A held finger that moves is cast only when a detector that detects moves may be on one
// of the rays; what is heard must be what a cast every frame gives. The finger is pressed
// over the origin (nothing there unless the case puts it there) and moved a little.
struct MoveCase {
    // The cases below use designated initializers, which C++ requires in declaration order, so new
    // fields have to be placed with that in mind.
    const char* name;
    Vector3 mover;              // "M", detects moves
    bool blocker = false;       // "B", a plain detector
    Vector3 blockerAt{0};
    bool moverEnabled = true;
    int moverLayer = 0;
    // Assigned to the class-wide mask; the default -1 leaves the choice to each camera's culling
    // mask.
    int castMask = -1;
    bool secondCamera = false;  // one at x 100 behind the main one; the finger meets the mover through it only
    bool teleport = false;      // the mover is put under the finger the frame it moves
    // Expected after both moves, not just the first.
    Lines heard;
};

// Adds the MoveCase parameter to the fixture, so every row becomes a test with a world of its own
// and needs no cleanup between rows.
class InputDetectorMoveCastTest : public InputDetectorTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(InputDetectorMoveCastTest, HeldFingerMovesReachTheDetectorACastWouldFind) {
    const MoveCase& c = GetParam();
    // Its depth of -1 puts it behind the main camera, so its ray matters when the main one finds
    // nothing. The same screen point is 100 units further along x through it, where the mover
    // stands.
    if (c.secondCamera)
        MakeCamera("Second", Vector3(100, 0, -10), -1);
    InputDetectorBehaviour::mask = c.castMask;
    // A teleported mover starts at 4, 3, away from the finger, and is put in place after the
    // press.
    InputDetectorBehaviour* m = MakeDetector("M", c.teleport ? Vector3(4, 3, 0) : c.mover);
    m->detectMove = true;
    m->gameObject()->SetLayer(c.moverLayer);
    m->SetEnabled(c.moverEnabled);
    if (c.blocker)
        MakeDetector("B", c.blockerAt);
    InputInjector::PressFinger(1, ScreenOf(Vector3(0, 0, 0)));
    Step();
    TakeJournal();
    // Done just before the frame that handles the move, so a position remembered from the previous
    // frame would miss the mover.
    if (c.teleport)
        m->transform()->SetPosition(c.mover);
    InputInjector::MoveFinger(1, ScreenOf(Vector3(0.2f, 0.1f, 0)));
    Step();
    EXPECT_EQ(TakeJournal(), c.heard);
    // A second move, still within 0.5 of the centre, shows that what was remembered for the first
    // one does not change the result.
    InputInjector::MoveFinger(1, ScreenOf(Vector3(0.3f, 0.2f, 0)));
    Step();
    EXPECT_EQ(TakeJournal(), c.heard) << "and the next move";
    InputInjector::ReleaseFinger(1);
    Step();
}

const Lines kMoveHeard{"M:OnTouchMove", "M:OnTouchMoveAnywhere"};
// The mover hears the broadcast even when the finger is not on it, and also when it is disabled.
const Lines kAnywhereOnly{"M:OnTouchMoveAnywhere"};

// The camera is at z -10, so a blocker at z -2 is in front of a mover at z 2, and being a detector
// it takes the hit although it ignores moves. In the layer rows the mover is on layer 5: mask 1
// covers layer 0 alone, 1 << 5 includes it. GoogleTest needs the generated names to be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputDetectorMoveCastTest,
    testing::Values(MoveCase{.name = "MoverUnderTheFinger", .mover = {0, 0, 0}, .heard = kMoveHeard},
                    MoveCase{.name = "MoverBesideTheFinger", .mover = {4, 3, 0}, .heard = kAnywhereOnly},
                    MoveCase{.name = "MoverBehindAPlainDetector", .mover = {0, 0, 2}, .blocker = true,
                             .blockerAt = {0, 0, -2}, .heard = kAnywhereOnly},
                    MoveCase{.name = "MoverInFrontOfAPlainDetector", .mover = {0, 0, -2}, .blocker = true,
                             .blockerAt = {0, 0, 2}, .heard = kMoveHeard},
                    // B, away from the finger, runs the frame's touches
                    MoveCase{.name = "MoverSwitchedOff", .mover = {0, 0, 0}, .blocker = true,
                             .blockerAt = {-4, -3, 0}, .moverEnabled = false, .heard = kAnywhereOnly},
                    MoveCase{.name = "MoverOnALayerTheCastsLeaveOut", .mover = {0, 0, 0}, .moverLayer = 5,
                             .castMask = 1, .heard = kAnywhereOnly},
                    MoveCase{.name = "MoverOnTheCastLayer", .mover = {0, 0, 0}, .moverLayer = 5,
                             .castMask = 1 << 5, .heard = kMoveHeard},
                    MoveCase{.name = "MoverSeenThroughTheSecondCamera", .mover = {100, 0, 0},
                             .secondCamera = true, .heard = kMoveHeard},
                    MoveCase{.name = "MoverPutUnderTheFingerThatFrame", .mover = {0, 0, 0}, .teleport = true,
                             .heard = kMoveHeard}),
    testing_support::NameBy([](const MoveCase& c) { return std::string(c.name); }));

// The colliders a move looks for are read again when the object's components change.
TEST_F(InputDetectorTest, AColliderAddedToAMoverIsFoundByTheNextMove) {
    InputDetectorBehaviour* m = MakeDetector("M", Vector3(4, 3, 0));
    m->detectMove = true;
    InputInjector::PressFinger(1, ScreenOf(Vector3(0, 0, 0)));
    Step();
    // This first move makes the detector look up M's colliders while there is just the box at 4,
    // 3. The move after the new collider then shows whether that lookup is renewed.
    InputInjector::MoveFinger(1, ScreenOf(Vector3(0.1f, 0, 0)));
    Step();
    TakeJournal();
    // The centre is relative to the object: 4 - 4 = 0 and 3 - 3 = 0, so the second box lies under
    // the finger while the object stays where it was.
    m->gameObject()->AddComponent<BoxCollider>()->SetCenter(Vector3(-4, -3, 0));  // over the origin
    InputInjector::MoveFinger(1, ScreenOf(Vector3(0.2f, 0, 0)));
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"M:OnTouchMove", "M:OnTouchMoveAnywhere"}));
    InputInjector::ReleaseFinger(1);
    Step();
}

}  // namespace
