/*
 * Checks how points are sampled over real time and turned into a line. While drawing is on, the
 * drawer asks its lineInput function for a point at intervals; the following drawer puts such a
 * drawer on its own object and supplies the object's position as input. AddPoint and SetPoints put
 * points in directly, so the line can be checked without waiting for samples. With AddPoint the
 * line comes with the second point and is extended from then on; Clear, SetPoints and the end of
 * the drawer destroy it.
 */
#include "toolkit/lines/LineTrailDrawer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/lines/FollowingLineTrailDrawer.h"
#include "toolkit/lines/ToolkitLinesClasses.h"

using namespace engine;

namespace {

class LineTrailDrawerTest : public WorldTest {
protected:
    LineTrailDrawerTest() {
        RegisterToolkitLinesClasses();
        mover = GameObject::Create("Mover");
    }

    // Moves the object by `step` each frame for n frames.
    void Move(int n, const Vector3& step) {
        for (int i = 0; i < n; ++i) {
            // The object moves before the frame runs, so a sample taken in that frame sees the new
            // position.
            mover->transform()->SetPosition(mover->transform()->position() + step);
            Step();
        }
    }

    GameObject* mover = nullptr;
};

TEST_F(LineTrailDrawerTest, StillObjectKeepsOnePointAndNoLine) {
    auto* follow = mover->AddComponent<FollowingLineTrailDrawer>();
    follow->StartDrawing();
    // 50 frames last 1 s, time for several samples at an interval of 0.1 s, but a sample at an
    // unmoved place adds no point.
    Step(50);
    LineTrailDrawer* d = follow->drawer.Get();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetPoints().size(), 1u);
    EXPECT_FALSE(d->lineGraphic);
}

// Sampling runs on real time: a zero time scale does not stop the trail.
TEST_F(LineTrailDrawerTest, SamplesFollowRealTimeWhateverTheTimeScale) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        GameObject* go = GameObject::Create("Trail");
        auto* follow = go->AddComponent<FollowingLineTrailDrawer>();
        LineTrailDrawer* d = follow->drawer.Get();
        // Starting the interval at the present moment makes the first sample due one interval from
        // here, whatever time passed before.
        d->lastDrawTime = Time::realtimeSinceStartup();
        follow->StartDrawing();
        for (int i = 0; i < 60; ++i) {  // 1.2 s, a sample about every 0.12 s
            go->transform()->SetPosition(go->transform()->position() + Vector3(1, 0, 0));
            Step();
        }
        const auto pts = d->GetPoints();
        // Six frames of 0.02 s make 0.12 s, so 60 frames give about 10 samples; one sample every
        // five frames would give 12, the upper bound.
        EXPECT_GE(pts.size(), 8u);
        EXPECT_LE(pts.size(), 12u);
        ASSERT_TRUE(d->lineGraphic);
        EXPECT_EQ(d->lineGraphic->positions(), pts);
        EXPECT_TRUE(d->lineGraphic->enabled());
        follow->StopDrawing();
        Step(20);
        EXPECT_EQ(d->GetPoints().size(), pts.size());
    }
}

TEST_F(LineTrailDrawerTest, InputPointTakesTheObjectsDepth) {
    mover->transform()->SetPosition(Vector3(0, 0, -3));
    auto* d = mover->AddComponent<LineTrailDrawer>();
    float x = 0;
    // x grows with each call, so no sample repeats the last place. The depth of 40 differs from
    // the object's -3 and has to be replaced by it.
    d->lineInput = [&x] { return Vector3(x += 1, 2, 40); };
    d->StartDrawing();
    Step(15);
    ASSERT_FALSE(d->points.empty());
    for (const Vector3& p : d->points) EXPECT_EQ(p.z, -3);
}

TEST_F(LineTrailDrawerTest, LineComesWithTheSecondPointAndTakesTheColour) {
    auto* d = mover->AddComponent<LineTrailDrawer>();
    // The cast hands make_shared a typed null, so the constructor that takes a shader pointer is
    // chosen.
    auto material = std::make_shared<Material>(static_cast<const Shader*>(nullptr));
    d->material = material;
    d->AddPoint(Vector3(0, 0, 0));
    // There is no line to colour yet: the drawer has to keep the colour and pass it on to the line
    // it makes later.
    d->SetColor(Color(1, 0, 0, 1));
    EXPECT_EQ(d->color, Color(1, 0, 0, 1));
    EXPECT_FALSE(d->lineGraphic);

    d->AddPoint(Vector3(1, 0, 0));
    ASSERT_TRUE(d->lineGraphic);
    LineRenderer* line = d->lineGraphic.Get();
    EXPECT_EQ(line->gameObject()->name(), "");
    EXPECT_EQ(line->startColor, Color(1, 0, 0, 1));
    EXPECT_EQ(line->endColor, Color(1, 0, 0, 1));
    EXPECT_EQ(line->startWidth, 15);
    EXPECT_EQ(line->sharedMaterial(), material);
    EXPECT_EQ(line->positionCount(), 2);

    d->SetColor(Color(0, 0, 1, 1));
    EXPECT_EQ(line->startColor, Color(0, 0, 1, 1));
    d->AddPoint(Vector3(2, 0, 0));
    // The same pointer as before: a third point extends the line instead of making another.
    EXPECT_EQ(d->lineGraphic.Get(), line);
    EXPECT_EQ(line->positionCount(), 3);
}

TEST_F(LineTrailDrawerTest, ClearThenNewSamplesStartANewLine) {
    auto* follow = mover->AddComponent<FollowingLineTrailDrawer>();
    LineTrailDrawer* d = follow->drawer.Get();
    follow->StartDrawing();
    Move(30, Vector3(0, 1, 0));
    ASSERT_TRUE(d->lineGraphic);
    // A Ref turns false once its object is destroyed, so it can be tested after the frame in which
    // a raw pointer would dangle.
    Ref<LineRenderer> old = d->lineGraphic;
    follow->Clear();
    Step();
    EXPECT_FALSE(old);
    EXPECT_TRUE(d->GetPoints().empty());
    EXPECT_FALSE(d->lineGraphic);

    // Clear leaves drawing on, so samples return without another StartDrawing. Moving one frame at
    // a time stops the loop at the first point, where the state without a line can be seen; 20
    // frames cover about three samples.
    for (int i = 0; i < 20 && d->GetPoints().empty(); ++i) Move(1, Vector3(0, 1, 0));
    ASSERT_EQ(d->GetPoints().size(), 1u);
    EXPECT_FALSE(d->lineGraphic);
    for (int i = 0; i < 20 && d->GetPoints().size() < 2; ++i) Move(1, Vector3(0, 1, 0));
    ASSERT_EQ(d->GetPoints().size(), 2u);
    ASSERT_TRUE(d->lineGraphic);
    EXPECT_EQ(d->lineGraphic->positions(), d->GetPoints());
}

TEST_F(LineTrailDrawerTest, SetPointsReplacesTheLineWithAnUndrawnOne) {
    auto* d = mover->AddComponent<LineTrailDrawer>();
    d->AddPoint(Vector3(0));
    d->AddPoint(Vector3(1));
    Ref<LineRenderer> first = d->lineGraphic;
    const std::vector<Vector3> given{Vector3(5, 0, 0), Vector3(6, 0, 0), Vector3(7, 0, 0)};
    d->SetPoints(given);
    Step();
    EXPECT_FALSE(first);
    ASSERT_TRUE(d->lineGraphic);
    EXPECT_FALSE(d->lineGraphic->enabled());
    EXPECT_EQ(d->lineGraphic->positions(), given);
    EXPECT_EQ(d->GetPoints(), given);
    d->SetColor(Color(0, 1, 0, 1));
    // SetPoints fills the new line but leaves it disabled. A later call switches it on: SetColor
    // here, AddPoint in the next test.
    EXPECT_TRUE(d->lineGraphic->enabled());
}

// A trail set to a single point keeps its one line when it grows to two.
TEST_F(LineTrailDrawerTest, GrowingASetPointsTrailReusesItsLine) {
    auto* d = mover->AddComponent<LineTrailDrawer>();
    // One point is enough for SetPoints to make a line, whereas AddPoint waits for the second.
    // AddPoint has to take over that line, or the trail would own two.
    d->SetPoints({Vector3(0)});
    Ref<LineRenderer> line = d->lineGraphic;
    ASSERT_TRUE(line);
    d->AddPoint(Vector3(3, 0, 0));
    EXPECT_EQ(d->lineGraphic, line);
    EXPECT_TRUE(line->enabled());
    EXPECT_EQ(line->positionCount(), 2);
}

TEST_F(LineTrailDrawerTest, DestroyingTheDrawerDestroysItsLine) {
    auto* d = mover->AddComponent<LineTrailDrawer>();
    d->AddPoint(Vector3(0));
    d->AddPoint(Vector3(1));
    Ref<LineRenderer> line = d->lineGraphic;
    // The line sits on an object other than the mover, as its empty name shows, so its end has to
    // be tied to the drawer's. The step gives the destruction its frame.
    Destroy(mover);
    Step();
    EXPECT_FALSE(line);
}

TEST_F(LineTrailDrawerTest, DrawingWithoutInputStopsWithAnError) {
    auto* d = mover->AddComponent<LineTrailDrawer>();
    Debug::ClearCapture();
    d->StartDrawing();
    // The first sample that finds no lineInput logs the error and switches drawing off. If drawing
    // stayed on, the later samples in these 20 frames would log it again.
    Step(20);
    EXPECT_FALSE(d->IsDrawing());
    EXPECT_TRUE(d->points.empty());
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
}

TEST_F(LineTrailDrawerTest, FollowingDrawerCopiesSettingsAndForwardsColour) {
    auto* follow = mover->AddComponent<FollowingLineTrailDrawer>();
    LineTrailDrawer* d = follow->drawer.Get();
    // The test added no plain drawer: the following one put it on the same object by itself.
    ASSERT_EQ(mover->GetComponent<LineTrailDrawer>(), d);
    EXPECT_EQ(d->lineWidth, 15);
    EXPECT_FLOAT_EQ(d->drawInterval, 0.1f);
    mover->transform()->SetPosition(Vector3(4, 5, 6));
    // The input reads the position when it is called, not when it was set up: the object moved
    // after the component was added.
    EXPECT_EQ(d->lineInput(), Vector3(4, 5, 6));
    d->AddPoint(Vector3(0));
    d->AddPoint(Vector3(1));
    follow->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(d->lineGraphic->startColor, Color(0.5f, 0.5f, 0.5f, 1));
}

}  // namespace
