/*
 * Checks a drawer that queues line and image requests and hands them to a drawing backend when the
 * main camera has rendered. Most tests swap in a backend that writes each call down as text, so
 * order and arguments can be compared as strings. The first step sends the stamp and then the
 * enable call, which is why many tests step once and empty the record before their own requests.
 * The last tests use the backends the drawer picks itself, one per platform, and the software one
 * is checked by its pixels.
 */
#include "minigames/painting/NativeTextureDrawer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/GameClasses.h"
#include "minigames/painting/NativeTextureDrawerCameraHook.h"
#include "minigames/painting/NativeTextureDrawingBackend.h"
#include "minigames/painting/PCTestTextureDrawing.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// Records every call in order, as text, and answers cut-out lines from a script.
class RecordingBackend : public TextureDrawingBackend {
public:
    // The flag is what the drawer asks through IsNative, so one fake can drive both the software
    // and the native path.
    explicit RecordingBackend(bool native = false) : native_(native) {}
    bool IsNative() const override { return native_; }
    void enableTextureDrawing(const engine::Texture2DPtr& t, int w, int h, uint8_t r, uint8_t g, uint8_t b,
                              uint8_t a) override {
        enabledTexture = t;
        Add("enable " + std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(r) + "," +
            std::to_string(g) + "," + std::to_string(b) + "," + std::to_string(a));
    }
    void disableTextureDrawing() override { Add("disable"); }
    // Records the byte count beside the size, which shows the four bytes per pixel: a 1 x 1 stamp
    // is logged with 4.
    void setStamp(const std::vector<uint8_t>& bytes, int w, int h) override {
        Add("stamp " + std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(bytes.size()));
    }
    void clearStamp() override { Add("clearStamp"); }
    // The multiply flag shows up in the text, but the first colour is kept in lastColorA, where a
    // test can compare it exactly.
    void drawLine(int sx, int sy, int ex, int ey, int n, bool, bool, const Color& a, const Color&,
                  bool useMultiplyColor) override {
        lastColorA = a;
        Add("line " + Coords(sx, sy, ex, ey) + " " + std::to_string(n) + (useMultiplyColor ? " colour" : ""));
    }
    void drawRestoreLine(int sx, int sy, int ex, int ey, int n) override {
        Add("restore " + Coords(sx, sy, ex, ey) + " " + std::to_string(n));
    }
    int drawCutOutLine(int sx, int sy, int ex, int ey, int n, int threshold) override {
        Add("cutout " + Coords(sx, sy, ex, ey) + " " + std::to_string(n) + " " + std::to_string(threshold));
        // Answers are used up from the front, one per call; once the script is empty a cut-out
        // line clears 0 pixels.
        if (cutOutAnswers.empty())
            return 0;
        const int v = cutOutAnswers.front();
        cutOutAnswers.erase(cutOutAnswers.begin());
        return v;
    }
    // The marks are added in a fixed order: replace, cutout, colour, apply. Expected strings must
    // follow it.
    void drawImage(const std::vector<engine::Color32>& px, int x, int y, int w, int h, bool replace, bool,
                   bool, bool doApply, const Color&, bool useMultiplyColor, bool cutout) override {
        Add("image " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
            std::to_string(h) + " " + std::to_string(px.size()) + (replace ? " replace" : "") +
            (cutout ? " cutout" : "") + (useMultiplyColor ? " colour" : "") + (doApply ? " apply" : ""));
    }
    void setRestoreTexture(const engine::Texture2DPtr&) override { Add("setRestore"); }
    void setDrawingBounds(int l, int b, int r, int t) override { Add("bounds " + Coords(l, b, r, t)); }
    void rebindToTexture(const engine::Texture2DPtr&) override { Add("rebind"); }

    static std::string Coords(int a, int b, int c, int d) {
        return std::to_string(a) + "," + std::to_string(b) + "-" + std::to_string(c) + "," +
               std::to_string(d);
    }
    void Add(const std::string& s) { calls.push_back(s); }
    // Hands over the record and starts a new one, so each check sees only the calls since the
    // last. A moved-from vector has no guaranteed content, hence the explicit clear.
    std::vector<std::string> Take() {
        auto out = std::move(calls);
        calls.clear();
        return out;
    }

    std::vector<std::string> calls;
    std::vector<int> cutOutAnswers;
    engine::Texture2DPtr enabledTexture;
    Color lastColorA;

private:
    bool native_;
};

class NativeTextureDrawerTest : public WorldTest {
protected:
    void SetUp() override {
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
        // The drawer hooks itself to the main camera, so a camera with that tag has to exist
        // before the first step.
        engine::GameObject* camObj = engine::GameObject::Create("Main Camera");
        camObj->SetTag("MainCamera");
        camera = camObj->AddComponent<engine::Camera>();
        drawer = MakeDrawer("Canvas", fake);
    }
    // The platform is global state; without the reset, the test that switches to Android would
    // change the backend chosen in later tests.
    void TearDown() override { engine::Application::SetPlatform(engine::Application::Platform::Desktop); }

    NativeTextureDrawer* MakeDrawer(const std::string& name,
                                    const std::shared_ptr<RecordingBackend>& backend) {
        auto* d = engine::GameObject::Create(name)->AddComponent<NativeTextureDrawer>();
        // Replaces the backend the component chose when it was added. This happens before any
        // step, so the fake also sees the first stamp and enable calls.
        d->SetBackend(backend);
        return d;
    }
    static engine::Texture2DPtr Tex(int w, int h) { return engine::Texture2D::Create(w, h); }

    // Built with the fixture itself, before SetUp passes it to the drawer.
    std::shared_ptr<RecordingBackend> fake = std::make_shared<RecordingBackend>();
    engine::Camera* camera = nullptr;
    NativeTextureDrawer* drawer = nullptr;
};

struct CountCase {
    const char* name;
    float length;
    int expected;
};

// Found by GoogleTest through the argument's namespace; a failing case then prints its name
// instead of raw bytes.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class StampCountTest : public NativeTextureDrawerTest, public ::testing::WithParamInterface<CountCase> {};

// With the default interval of 7, a length of 14 gives 2 stamps, 140 gives 20, and 300 gives 42,
// cut to 20. Lengths below 7 are raised to 1, so a single dot still draws. Infinity must be
// limited before it becomes an int, since that conversion is undefined for values out of range. No
// step runs, so the request is still in the queue to be read.
TEST_P(StampCountTest, LengthOverIntervalClampedToOneAndTheMaximum) {
    drawer->DrawLine(Vector3(0, 0, 0), Vector3(GetParam().length, 0, 0), false, true, true, 0);
    ASSERT_EQ(drawer->lineQueue.size(), 1u);
    EXPECT_EQ(drawer->lineQueue.front().numStamps, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Defaults, StampCountTest,
                         ::testing::Values(CountCase{"Short", 6.9f, 1}, CountCase{"Seven", 7, 1},
                                           CountCase{"Fourteen", 14, 2}, CountCase{"Long", 140, 20},
                                           CountCase{"Longer", 300, 20}, CountCase{"Zero", 0, 1},
                                           CountCase{"Infinite", INFINITY, 20}),
                         [](const ::testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST_F(NativeTextureDrawerTest, LinesAreCentredOnTheStampAndCarryTheirFlags) {
    Step(1);  // Start: the 1 x 1 stamp
    // Set after the first step, because Start puts in its own stamp. Half of 16 is 8, so the ends
    // move from 100 and 107 to 92 and 99, and y from 100 to 92.
    drawer->SetStamp(Tex(16, 16));
    drawer->DrawLine(Vector3(100, 100, 0), Vector3(107, 100, 0), false, true, true, Color::red(),
                     Color::blue(), 9);
    const auto& l = drawer->lineQueue.back();
    EXPECT_EQ(l.start, Vector3(92, 92, 0));
    EXPECT_EQ(l.end, Vector3(99, 92, 0));
    EXPECT_TRUE(l.useMultiplyColor);
    EXPECT_EQ(l.cutoutTreshold, 9);
    drawer->DrawRestoreLine(Vector3(0), Vector3(0));
    EXPECT_TRUE(drawer->lineQueue.back().restore);
    EXPECT_FALSE(drawer->lineQueue.back().useMultiplyColor);
    // The z of the ends enters the length only.
    drawer->DrawLine(Vector3(0, 0, 0), Vector3(0, 0, 70), false, false, false, 0);
    // A length of 70 along z alone, divided by 7, gives 10 stamps although the line covers no
    // distance on the texture.
    EXPECT_EQ(drawer->lineQueue.back().numStamps, 10);
}

// The interval is the divisor of the stamp count, so zero must be turned away before the division.
// The capture is cleared first so that the one error counted belongs to this call.
TEST_F(NativeTextureDrawerTest, ANonPositiveIntervalIsRefusedWithAnError) {
    drawer->linePixelInterval = 0;
    engine::Debug::ClearCapture();
    drawer->DrawLine(Vector3(0), Vector3(50, 0, 0), false, true, true, 0);
    EXPECT_TRUE(drawer->lineQueue.empty());
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
}

TEST_F(NativeTextureDrawerTest, FirstPostRenderSendsStampThenEnablesThenLinesBeforeImages) {
    drawer->SetTextureSize(64, 32, Color(0, 1, 0, 1), true);
    Step(1);
    auto calls = fake->Take();
    ASSERT_EQ(calls.size(), 2u);
    // The stamp goes out before drawing is enabled; its size of 1 x 1 is the default, as no stamp
    // was set.
    EXPECT_EQ(calls[0], "stamp 1x1 4");
    EXPECT_EQ(calls[1], "enable 64x32 0,255,0,255");
    EXPECT_EQ(fake->enabledTexture, drawer->GetTexture());
    EXPECT_EQ(drawer->GetTexture()->width(), 64);

    // Queued before the line but drawn after it: lines and images wait in separate queues, and the
    // lines go first.
    drawer->DrawImage(Vector2(3.7f, -2.2f), Tex(4, 2), false, true);
    drawer->DrawLine(Vector3(10.9f, 0, 0), Vector3(30, 0, 0), false, true, true, 0);
    drawer->ReplaceDrawImage(Vector2(0, 0), Tex(2, 2));
    drawer->CutOutImage(Vector2(1, 1), Tex(1, 1));
    Step(1);
    calls = fake->Take();
    ASSERT_EQ(calls.size(), 4u);
    // Ends moved by half the 1 x 1 stamp, then truncated toward zero.
    EXPECT_EQ(calls[0], "line 10,0-29,0 2");
    // Images are not shifted by the stamp; 3.7 and -2.2 are just cut toward zero to 3 and -2.
    EXPECT_EQ(calls[1], "image 3,-2 4x2 8");
    EXPECT_EQ(calls[2], "image 0,0 2x2 4 replace");
    EXPECT_EQ(calls[3], "image 1,1 1x1 1 cutout apply") << "only the last image asks for the upload";
    EXPECT_TRUE(drawer->lineQueue.empty());
    EXPECT_TRUE(drawer->imageQueue.empty());

    // Nothing changed: nothing is sent again.
    Step(1);
    EXPECT_TRUE(fake->Take().empty());
}

TEST_F(NativeTextureDrawerTest, ClearedPixelsAddUpPerFrameAndResetAtTheNextPostRender) {
    Step(1);
    fake->Take();
    // One answer for each of the three lines drawn in the same frame: 5 + 0 + 7 = 12.
    fake->cutOutAnswers = {5, 0, 7};
    for (int i = 0; i < 3; ++i) drawer->DrawLine(Vector3(0), Vector3(1, 0, 0), true, false, false, 20);
    Step(1);
    EXPECT_EQ(drawer->GetLastAmountClearedPixels(), 12);
    EXPECT_EQ(fake->Take().front(), "cutout 0,0-0,0 1 20");
    // A frame without requests still resets the sum, so the amount has to be read before the next
    // render.
    Step(1);
    EXPECT_EQ(drawer->GetLastAmountClearedPixels(), 0);
}

TEST_F(NativeTextureDrawerTest, RequestsWaitWhileDisabled) {
    Step(1);
    fake->Take();
    drawer->SetEnabled(false);
    drawer->DrawRestoreLine(Vector3(0), Vector3(0));
    // Two frames pass while disabled; the request must neither be sent nor dropped, and goes out
    // once after enabling.
    Step(2);
    EXPECT_TRUE(fake->Take().empty());
    EXPECT_EQ(drawer->lineQueue.size(), 1u);
    drawer->SetEnabled(true);
    Step(1);
    EXPECT_EQ(fake->Take(), (std::vector<std::string>{"restore 0,0-0,0 1"}));
}

TEST_F(NativeTextureDrawerTest, TwoDrawersShareTheCamerasFirstHook) {
    auto other = std::make_shared<RecordingBackend>();
    NativeTextureDrawer* second = MakeDrawer("Second", other);
    Step(2);
    // Checked first, because two empty hooks would also compare equal.
    ASSERT_TRUE(drawer->hook);
    EXPECT_EQ(drawer->hook, second->hook);
    EXPECT_EQ(camera->gameObject()->GetComponents<NativeTextureDrawerCameraHook>().size(), 1u);
    fake->Take();
    other->Take();
    drawer->DrawRestoreLine(Vector3(0), Vector3(0));
    second->DrawRestoreLine(Vector3(0), Vector3(0));
    Step(1);
    EXPECT_EQ(fake->Take().size(), 1u);
    EXPECT_EQ(other->Take().size(), 1u);
}

TEST_F(NativeTextureDrawerTest, ADestroyedHookIsReplacedByTheMainCamerasNext) {
    Step(1);
    ASSERT_TRUE(drawer->hook);
    engine::Destroy(drawer->hook.Get());
    // Gives the destruction time to take effect and the drawer time to attach to a new hook.
    Step(2);
    ASSERT_TRUE(drawer->hook);
    fake->Take();
    drawer->DrawRestoreLine(Vector3(0), Vector3(0));
    Step(1);
    EXPECT_EQ(fake->Take().size(), 1u);
}

TEST_F(NativeTextureDrawerTest, DestroyDisablesAndDropsTheStamp) {
    Step(1);
    fake->Take();
    // Destroy takes effect during the step. The expected list is exact, so any call besides the
    // single disable would fail the test.
    engine::Destroy(drawer->gameObject());
    Step(1);
    EXPECT_EQ(fake->Take(), (std::vector<std::string>{"disable"}));
}

TEST_F(NativeTextureDrawerTest, ReplacedTargetsAreFreedWhenNothingHoldsThem) {
    drawer->SetTextureSize(8, 8, Color::black(), true);
    // A weak pointer watches the target without keeping it alive. No step runs in this test, so
    // the fake is never given the texture and cannot hold it through enabledTexture.
    std::weak_ptr<engine::Texture2D> first = drawer->GetTexture();
    auto kept = drawer->GetTexture();
    drawer->SetTextureSize(8, 8, Color::black(), true);
    EXPECT_FALSE(first.expired()) << "the holder keeps it";
    kept.reset();
    EXPECT_TRUE(first.expired());
}

TEST_F(NativeTextureDrawerTest, NativePathSendsEightBitColoursUploadsAndRebindsAfterAResume) {
    auto native = std::make_shared<RecordingBackend>(true);
    drawer->SetBackend(native);
    int newTextures = 0;
    // Subscribed before the size is set, yet the count is 1 only after the resume: creating the
    // first target does not raise this event, but replacing it does.
    drawer->OnNewTexture.Add(
        drawer, "count",
        std::function<void(NativeTextureDrawer*)>([&](NativeTextureDrawer*) { ++newTextures; }));
    drawer->SetTextureSize(4, 4, Color(1, 0.5f, 0, 1), true);
    Step(1);
    auto calls = native->Take();
    ASSERT_EQ(calls.size(), 2u);
    // Eight-bit values are cut, not rounded: 0.5 * 255 = 127.5 becomes 127.
    EXPECT_EQ(calls[1], "enable 4x4 255,127,0,255");
    EXPECT_TRUE(drawer->enabledInNative);
    EXPECT_FALSE(drawer->GetTexture()->isReadable()) << "the native path drops the readable copy";

    drawer->DrawLine(Vector3(0), Vector3(0), false, true, true, Color(0.5f, 2, -1, 1), Color::white(), 0);
    drawer->DrawImage(Vector2(0, 0), Tex(1, 1), false, true, Color::red());
    Step(1);
    calls = native->Take();
    // Out-of-range parts are limited first: 2 becomes 255 and -1 becomes 0. The colour then comes
    // back as a float colour made from those bytes.
    EXPECT_EQ(native->lastColorA, engine::Color32(127, 255, 0, 255).ToColor());
    EXPECT_EQ(calls[1], "image 0,0 1x1 1") << "no multiply colour and no upload on the native path";

    // Holding the old texture keeps its memory in use, so the new one cannot get the same address
    // and make the comparison below misleading.
    auto before = drawer->GetTexture();
    drawer->OnApplicationPause(true);
    drawer->OnApplicationPause(false);
    Step(1);
    EXPECT_EQ(native->Take(), (std::vector<std::string>{"rebind"}));
    EXPECT_NE(drawer->GetTexture(), before);
    EXPECT_EQ(newTextures, 1);
    // A second frame shows that one resume causes one rebind and not one per frame.
    Step(1);
    EXPECT_EQ(newTextures, 1);
}

TEST_F(NativeTextureDrawerTest, SoftwarePathNeverRebinds) {
    drawer->SetTextureSize(4, 4, Color::black(), true);
    Step(1);
    drawer->OnApplicationPause(true);
    drawer->OnApplicationPause(false);
    // On the software path a resume must leave no rebind pending.
    EXPECT_EQ(drawer->rebindTextureOnPostRender, 0);
}

TEST_F(NativeTextureDrawerTest, ThePlatformChoosesTheBackendAndTheNativeOneReportsNotSupported) {
    // The backend is chosen when the component is added, so the platform has to be switched before
    // the second drawer is created.
    NativeTextureDrawer* pc = engine::GameObject::Create("Pc")->AddComponent<NativeTextureDrawer>();
    EXPECT_FALSE(pc->backend()->IsNative());
    engine::Application::SetPlatform(engine::Application::Platform::Android);
    NativeTextureDrawer* phone = engine::GameObject::Create("Phone")->AddComponent<NativeTextureDrawer>();
    ASSERT_TRUE(phone->backend()->IsNative());
    engine::Debug::ClearCapture();
    phone->SetTextureSize(4, 4, Color::black(), true);
    Step(3);
    EXPECT_TRUE(engine::Debug::Contains("setStamp is not supported"));
    EXPECT_TRUE(engine::Debug::Contains("enableTextureDrawing is not supported"));
    // Once per function, however often it is called.
    const int errors = engine::Debug::Count(engine::LogType::Error);
    phone->SetDrawingBounds(0, 0, 1, 1);
    phone->SetDrawingBounds(0, 0, 1, 1);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), errors + 1);
}

TEST_F(NativeTextureDrawerTest, SoftwareBackendDrawsIntoTheTarget) {
    NativeTextureDrawer* real = engine::GameObject::Create("Real")->AddComponent<NativeTextureDrawer>();
    real->SetTextureSize(32, 32, Color(0, 0, 0, 1), true);
    auto brush = engine::Texture2D::Create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) brush->SetPixel(x, y, Color::white());
    Step(1);
    // The brush is set after the first step, which would otherwise put the 1 x 1 default in its
    // place.
    real->SetStamp(brush);
    real->DrawLine(Vector3(10, 10, 0), Vector3(20, 10, 0), false, true, true, 0);
    Step(1);
    auto t = real->GetTexture();
    EXPECT_EQ(PCTestTextureDrawing::texture(), t);
    // Half the 4 x 4 brush is 2, so the line starts at 8, 8 and a brush laid there covers 8 to 11
    // both ways, including 10, 10. The pixel ten rows higher keeps the background.
    EXPECT_EQ(t->GetPixel(10, 10), Color::white());
    EXPECT_EQ(t->GetPixel(10, 20), Color::black());
}

}  // namespace
