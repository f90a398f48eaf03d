// The stamp blit of the software rasteriser against pixman's OVER of the same stamp
// (premultiplied copy) and a memcpy of the same stamp rows, in one run; then a whole
// painting frame (UV ray, one line, the drawer's post-render, the upload stand-in).
// Prints ns per blended pixel and the ratios at the end.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/GameClasses.h"
#include "minigames/painting/NativeTextureDrawer.h"
#include "minigames/painting/PCTestTextureDrawing.h"
#include "minigames/painting/Painting3D.h"
#include "minigames/painting/StampBlit.h"
#include "toolkit/ToolkitClasses.h"

using engine::Color;
using engine::Color32;

namespace {

// Setup uses this to lay out the points of a line, and Line to step the colour along it.
constexpr int kStamps = 20;

// A round brush: solid middle, soft rim, transparent corners (as the game's brushes).
std::vector<Color32> Brush(int size) {
    std::vector<Color32> px(static_cast<size_t>(size) * size);
    const float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the brush centre in units of the radius, measured at the texel's
            // middle, hence the 0.5.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            // Solid up to 0.7 of the radius, then a linear fall to zero at the edge: d = 0.85
            // gives 1 - 0.15 / 0.3 = 0.5, stored as alpha 127.
            const float a = d < 0.7f ? 1.0f : std::max(0.0f, 1.0f - (d - 0.7f) / 0.3f);
            // The remainders bound the gradients, red to 40..239 and blue to 51..200, so neither
            // wraps in its byte at any brush size.
            px[static_cast<size_t>(y) * size + x] = {static_cast<uint8_t>(40 + x * 3 % 200), 120,
                                                     static_cast<uint8_t>(200 - y % 150),
                                                     static_cast<uint8_t>(a * 255.0f)};
        }
    return px;
}

// The data for one pair of stamp and target sizes, with the same brush held in each form the
// compared paths need: float colours for the reference, a prepared stamp for the fast kernel,
// premultiplied words for pixman and plain bytes for memcpy.
struct Setup {
    int stamp = 0;
    int target = 0;
    std::vector<Color32> brush;
    std::vector<Color> brushColours;
    PreparedStamp prepared;  // laid out once, as the rasteriser does when its stamp is set
    std::vector<uint32_t> premultiplied;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> restore;
    std::vector<std::pair<int, int>> points;
    long blended = 0;  // texels inside the target, over the whole line

    Setup(int s, int t) : stamp(s), target(t), brush(Brush(s)) {
        for (const Color32& c : brush) {
            brushColours.push_back(c.ToColor());
            // Integer division rounds down: 200 at alpha 127 becomes 25400 / 255 = 99. Red goes in
            // the lowest bits and alpha in the highest, which is the layout PIXMAN_a8b8g8r8 names.
            const auto pm = [&](uint8_t v) { return static_cast<uint32_t>(v * c.a / 255); };
            premultiplied.push_back(pm(c.r) | pm(c.g) << 8 | pm(c.b) << 16 | uint32_t(c.a) << 24);
        }
        // Must follow the loop above, which fills brushColours.
        prepared = PreparedStamp(brushColours.data(), brushColours.size(), s, s);
        pixels.resize(static_cast<size_t>(t) * t * 4);
        restore.resize(pixels.size());
        // Fixed patterns, not random ones: two Setups of equal sizes start with identical bytes,
        // which CheckBitExact depends on. The two differ so that restoring changes the target.
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<uint8_t>(i * 7 + 3);
            restore[i] = static_cast<uint8_t>(i * 13 + 1);
        }
        // A diagonal whose first and last stamps hang over the edges.
        const int start = -s / 2;
        // For a 64 stamp on a 1024 target the line runs from -32 to -32 + 20480 / 19 = 1045.
        const int end = start + t * kStamps / (kStamps - 1);
        points = PCTestTextureDrawing::GetLinePoints(start, start, end, end, kStamps);
        for (auto [x, y] : points) {
            // Width of the stamp left after clipping: x = -32 with a 64 stamp gives 32 - 0 = 32. A
            // stamp fully outside gives a negative width, and the clamp below stops two negatives
            // from multiplying into a positive area.
            const long w = std::min(x + s, t) - std::max(x, 0);
            const long h = std::min(y + s, t) - std::max(y, 0);
            blended += std::max(0L, w) * std::max(0L, h);
        }
    }
};

// Builds each size pair once and keeps it until the process ends, so set-up cost stays out of
// later runs. Benchmarks of the same sizes share one pixel buffer and each starts from what the
// one before left in it.
Setup& Get(int stamp, int target) {
    static std::map<std::pair<int, int>, std::unique_ptr<Setup>> cache;
    auto& s = cache[{stamp, target}];
    if (!s)
        s = std::make_unique<Setup>(stamp, target);
    return *s;
}

StampRequest Request(StampRequest::Mode mode, Setup& s) {
    StampRequest rq;
    rq.mode = mode;
    rq.drawOnEmpty = true;
    rq.modifyAlpha = true;
    rq.useMultiplyColor = mode == StampRequest::Mode::Normal;
    rq.cutoutTreshold = 10;
    // The request only points into s.restore, so the Setup has to outlive it.
    rq.restore = {s.restore.data(), s.target, s.target};
    return rq;
}

// Draws the whole line once, through the fast kernel or the reference, and returns the sum of what
// the kernel calls return. The request comes by value because its colour is changed for each
// stamp.
int Line(Setup& s, StampRequest rq, bool fast) {
    int cleared = 0;
    const Color a(1, 0.4f, 0.2f, 1), b(0.2f, 0.6f, 1, 0.8f);
    float t = 0;
    for (auto [x, y] : s.points) {
        rq.multiplyColor = Color::Lerp(a, b, t);
        RgbaView view{s.pixels.data(), s.target, s.target};
        cleared += fast ? StampBlit::Fast(view, s.prepared, x, y, rq)
                        : StampBlit::Reference(view, s.brushColours.data(), s.brushColours.size(), x, y,
                                               s.stamp, s.stamp, rq);
        // Over 20 stamps t runs 0, 0.05 and so on to about 0.95, so the end colour b is approached
        // but not reached.
        t += 1.0f / kStamps;
    }
    return cleared;
}

// Reports nanoseconds per blended pixel. The value is billions of pixels, kIsRate divides it by
// the elapsed seconds and kInvert turns that over: 1e9 pixels in 2 s is a rate of 0.5, shown as 2
// ns.
void PerPixel(benchmark::State& state, const Setup& s) {
    state.counters["ns_per_px"] =
        benchmark::Counter(static_cast<double>(s.blended) * state.iterations() / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Stamp(benchmark::State& state, StampRequest::Mode mode, bool fast) {
    // The argument order, stamp then target, is fixed by the lists in main and by the names the
    // reporter looks up.
    Setup& s = Get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const StampRequest rq = Request(mode, s);
    for (auto _ : state) benchmark::DoNotOptimize(Line(s, rq, fast));
    PerPixel(state, s);
}

void BM_PixmanOver(benchmark::State& state) {
    Setup& s = Get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // The images wrap the Setup's own memory, with strides given in bytes, so releasing them later
    // leaves the pixels in place. Pixman clips stamps that hang over the edges by itself.
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8b8g8r8, s.stamp, s.stamp, s.premultiplied.data(), s.stamp * 4);
    pixman_image_t* dst = pixman_image_create_bits(
        PIXMAN_a8b8g8r8, s.target, s.target, reinterpret_cast<uint32_t*>(s.pixels.data()), s.target * 4);
    for (auto _ : state) {
        for (auto [x, y] : s.points)
            pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, x, y, s.stamp, s.stamp);
        // Makes the compiler treat the pixels as read, so that it cannot drop the writes.
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    PerPixel(state, s);
}

void BM_MemcpyRows(benchmark::State& state) {
    Setup& s = Get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        for (auto [x, y] : s.points) {
            // Clips by hand, as memcpy knows no edges: x = -32 with a 64 stamp copies columns 32
            // to 63, and the first lands on target column 0.
            const int c0 = std::max(0, -x), c1 = std::min(s.stamp, s.target - x);
            const int r0 = std::max(0, -y), r1 = std::min(s.stamp, s.target - y);
            for (int r = r0; r < r1; ++r)
                std::memcpy(&s.pixels[(static_cast<size_t>(y + r) * s.target + x + c0) * 4],
                            &s.brush[static_cast<size_t>(r) * s.stamp + c0],
                            static_cast<size_t>(c1 - c0) * 4);
        }
        benchmark::ClobberMemory();
    }
    // Divides by the same clipped pixel count as the other two paths, which makes the three
    // figures comparable.
    PerPixel(state, s);
}

// A painting surface in a world of its own: a quad under a camera, its drawer and Painting3D.
struct Frame {
    // Created before the objects the pointers below refer to, and held for as long as they are
    // used.
    std::unique_ptr<engine::World> world;
    engine::Camera* camera = nullptr;
    Painting3D* painting = nullptr;
    NativeTextureDrawer* drawer = nullptr;

    explicit Frame(int size) {
        engine::Debug::SetStderr(false);
        world = std::make_unique<engine::World>();
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        cam->transform()->SetPosition({0, 0, -2});
        engine::GameObject* quad =
            engine::CreatePrimitive(engine::PrimitiveType::Quad, Color::white(), "Canvas");
        // The collider takes the quad's own mesh, so what a ray hits is the surface that is drawn.
        quad->AddComponent<engine::MeshCollider>()->SetSharedMesh(
            quad->GetComponent<engine::MeshFilter>()->sharedMesh());
        auto picture = engine::Texture2D::Create(size, size, engine::TextureFormat::RGBA32, false);
        quad->GetComponent<engine::MeshRenderer>()->sharedMaterial()->SetMainTexture(picture);
        drawer = quad->AddComponent<NativeTextureDrawer>();
        painting = quad->AddComponent<Painting3D>();
        painting->drawOnEmpty = painting->modifyAlpha = true;
        auto brush = engine::Texture2D::Create(64, 64, engine::TextureFormat::RGBA32, false);
        brush->SetPixels32(Brush(64));
        painting->stamp = brush;
        // Three steps run here so that the first frames of the new objects fall outside the timed
        // loop.
        for (int i = 0; i < 3; ++i) world->Step(1.0f / 60);
    }
};

void BM_PaintingFrame(benchmark::State& state) {
    Frame f(static_cast<int>(state.range(0)));
    float x = -0.45f;
    // Sets the starting point before timing, so the first LineTo has somewhere to come from.
    f.painting->MoveTo({x, -0.3f, 0});
    for (auto _ : state) {
        // Sweeps right in steps of 0.05 and jumps back to -0.45 once past 0.4, which keeps the
        // target within bounds however many iterations run.
        x = x > 0.4f ? -0.45f : x + 0.05f;
        f.painting->LineTo({x, 0.1f * std::sin(x * 9), 0}, Color::red(), Color::blue());
        // Called by hand because the loop does not step the world; this puts the drawer's work
        // inside the measured time.
        f.drawer->OnHookPostRender();
    }
}

// Collects the times, then prints the ratios after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps plain measurements and leaves out aggregates such as means. If a benchmark is
    // repeated, the last run replaces the earlier ones. Times are stored in each benchmark's own
    // unit.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nStamp lines (%d stamps) against pixman OVER and memcpy of the same rows:\n", kStamps);
        std::printf(
            "time of the stamp line over the peer's (goal on 64 x 64: at most 0.67 of pixman, 5 of "
            "memcpy)\n");
        std::printf("%-16s %4s %7s %11s %11s\n", "mode", "stamp", "target", "/ pixman", "/ memcpy");
        for (const char* mode : {"normal_multiply", "restore", "cutout"})
            for (int stamp : {16, 64, 128})
                for (int target : {1024, 2048}) {
                    // Rebuilds the suffix Google Benchmark adds for the arguments, such as
                    // "/64/1024". The names here must stay in step with those registered in main,
                    // or rows vanish without a message.
                    const std::string args = "/" + std::to_string(stamp) + "/" + std::to_string(target);
                    // Looking up a name that was not run, for instance because of a filter,
                    // inserts a zero, and the test below then skips the row.
                    const double fast = times_["stamp_fast_" + std::string(mode) + args];
                    const double pix = times_["pixman_over" + args];
                    const double mem = times_["memcpy_rows" + args];
                    if (fast > 0 && pix > 0 && mem > 0)
                        std::printf("%-16s %4d %7d %10.2fx %10.2fx\n", mode, stamp, target, fast / pix,
                                    fast / mem);
                }
        for (int target : {1024, 2048}) {
            // Registered in microseconds, so dividing by 1e3 gives milliseconds: 1500 prints as
            // 1.500. The ratios above need no such step, since both times share a unit.
            const double frame = times_["painting_frame/" + std::to_string(target)];
            if (frame > 0)
                std::printf("painting frame %d x %d: %.3f ms (goal: under 2 ms at 2048)\n", target, target,
                            frame / 1e3);
        }
    }

private:
    std::map<std::string, double> times_;
};

// Draws the same line with both kernels on two fresh Setups, not the cached ones, whose pixels may
// already have changed. The first comparison runs both lines, so the pixels compared after it are
// finished. Covers each of the three modes at one size, 64 on 1024.
bool CheckBitExact() {
    for (auto mode : {StampRequest::Mode::Normal, StampRequest::Mode::Restore, StampRequest::Mode::CutOut}) {
        Setup a(64, 1024), b(64, 1024);
        if (Line(a, Request(mode, a), false) != Line(b, Request(mode, b), true) || a.pixels != b.pixels)
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Runs before any timing so that its targets are separate from the measured ones. A mismatch
    // does not stop the benchmarks; it shows in the printed line and in the exit status.
    const bool exact = CheckBitExact();
    std::printf("fast kernel %s the reference byte for byte (vector kernel: %s)\n",
                exact ? "matches" : "DIFFERS FROM", StampBlit::FastUsesVectorKernel() ? "on" : "off");
    // ArgsProduct combines the lists into 3 x 2 = 6 size pairs. The reporter loops over the same
    // sizes, so a change here needs one there too.
    const std::vector<std::vector<int64_t>> args = {{16, 64, 128}, {1024, 2048}};
    struct Mode {
        const char* name;
        StampRequest::Mode mode;
    };
    for (const Mode& m :
         {Mode{"normal_multiply", StampRequest::Mode::Normal}, Mode{"restore", StampRequest::Mode::Restore},
          Mode{"cutout", StampRequest::Mode::CutOut}}) {
        benchmark::RegisterBenchmark((std::string("stamp_fast_") + m.name).c_str(), BM_Stamp, m.mode, true)
            ->ArgsProduct(args);
        // The reference is timed for the main table only; the closing ratios use the fast kernel.
        benchmark::RegisterBenchmark((std::string("stamp_reference_") + m.name).c_str(), BM_Stamp, m.mode,
                                     false)
            ->ArgsProduct(args);
    }
    benchmark::RegisterBenchmark("pixman_over", BM_PixmanOver)->ArgsProduct(args);
    benchmark::RegisterBenchmark("memcpy_rows", BM_MemcpyRows)->ArgsProduct(args);
    // The microsecond unit is part of the contract with the reporter, which converts from it.
    benchmark::RegisterBenchmark("painting_frame", BM_PaintingFrame)
        ->Arg(1024)
        ->Arg(2048)
        ->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A non-zero status lets a calling script notice that the kernels disagree.
    return exact ? 0 : 1;
}
