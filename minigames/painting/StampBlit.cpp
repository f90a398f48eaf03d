#include "minigames/painting/StampBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define STAMPBLIT_X86 1
#endif

using engine::Color;
using engine::Color32;

namespace {

// [begin, end) of the stamp's columns (or rows) that land inside 0..limit - 1, in
// 64 bits so that positions near the int limits cannot overflow.
struct Span {
    int begin = 0;
    int end = 0;
};

Span Clip(int offset, int size, int limit) {
    const int64_t lo = std::max<int64_t>(0, -static_cast<int64_t>(offset));
    const int64_t hi = std::min<int64_t>(size, static_cast<int64_t>(limit) - offset);
    if (size <= 0 || limit <= 0 || hi <= lo)
        return {};
    return {static_cast<int>(lo), static_cast<int>(hi)};
}

size_t PixelIndex(int x, int y, int width) {
    return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
}

Color StampAt(const Color* stamp, size_t count, size_t k) {
    return k < count ? stamp[k] : Color::clear();
}

bool gVectorAllowed = true;

// v == 0 (either sign) on the bits: no unordered-compare branches in the trimming scans.
inline bool IsZero(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits << 1) == 0;
}

}  // namespace

uint8_t StampBlit::ToByte(float v) {
    // Clamp first (NaN falls through to 0), then truncate.
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    return static_cast<uint8_t>(static_cast<int>(v * 255.0f));
}

int StampBlit::Reference(RgbaView target, const Color* stamp, size_t stampCount, int texX, int texY,
                         int width, int height, const StampRequest& rq) {
    int cleared = 0;
    if (!target.data)
        return 0;
    const Span rows = Clip(texY, height, target.height);
    const Span cols = Clip(texX, width, target.width);
    const float floorAlpha = static_cast<float>(rq.cutoutTreshold) / 255.0f;
    for (int row = rows.begin; row < rows.end; ++row) {
        for (int col = cols.begin; col < cols.end; ++col) {
            const int x = texX + col;
            const int y = texY + row;
            Color s = StampAt(stamp, stampCount, static_cast<size_t>(row) * static_cast<size_t>(width) + col);
            uint8_t* p = target.data + PixelIndex(x, y, target.width);
            float r = ToFloat(p[0]), g = ToFloat(p[1]), b = ToFloat(p[2]), a = ToFloat(p[3]);
            if (rq.mode == StampRequest::Mode::CutOut) {
                if (a > floorAlpha) {
                    a = std::max(floorAlpha, a - s.a);
                    if (a <= floorAlpha)
                        ++cleared;
                }
            } else if (rq.mode == StampRequest::Mode::Restore) {
                if (!rq.restore.data || x >= rq.restore.width || y >= rq.restore.height)
                    continue;
                const uint8_t* q = rq.restore.data + PixelIndex(x, y, rq.restore.width);
                r = s.a * ToFloat(q[0]) + (1.0f - s.a) * r;
                g = s.a * ToFloat(q[1]) + (1.0f - s.a) * g;
                b = s.a * ToFloat(q[2]) + (1.0f - s.a) * b;
                a = s.a * ToFloat(q[3]) + (1.0f - s.a) * a;
            } else {
                if (rq.useMultiplyColor)
                    s = Color(s.r * rq.multiplyColor.r, s.g * rq.multiplyColor.g, s.b * rq.multiplyColor.b,
                              s.a * rq.multiplyColor.a);
                r = s.r * s.a + (1.0f - s.a) * r;
                g = s.g * s.a + (1.0f - s.a) * g;
                b = s.b * s.a + (1.0f - s.a) * b;
                if (rq.modifyAlpha && (rq.drawOnEmpty || a > 0.0f))
                    a = a + s.a;
            }
            p[0] = ToByte(r);
            p[1] = ToByte(g);
            p[2] = ToByte(b);
            p[3] = ToByte(a);
        }
    }
    return cleared;
}

// ---- fast kernel --------------------------------------------------------------------
//
// The same operations as the plain loop, in the same order, so every rounding is the
// same: per pixel, channel = add + mul * t with t the target channel. Transparent row
// margins are skipped (a transparent stamp pixel leaves every byte as it is), and the
// vector kernel does eight pixels a step, one vector per channel.

PreparedStamp::PreparedStamp(const Color* stamp, size_t count, int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    width_ = width;
    height_ = height;
    const size_t w = static_cast<size_t>(width);
    planes_.assign(static_cast<size_t>(height) * 4 * w, 0.0f);
    spans_.assign(static_cast<size_t>(height), {});
    opaque_.assign(static_cast<size_t>(height), {});
    for (int row = 0; row < height; ++row) {
        float* planes[4];
        for (int c = 0; c < 4; ++c) planes[c] = planes_.data() + (static_cast<size_t>(row) * 4 + c) * w;
        PreparedStamp::Span span{width, 0};
        PreparedStamp::Span run, best;
        for (int col = 0; col < width; ++col) {
            const Color s = StampAt(stamp, count, static_cast<size_t>(row) * w + static_cast<size_t>(col));
            const float v[4] = {s.r, s.g, s.b, s.a};
            for (int c = 0; c < 4; ++c) {
                planes[c][col] = v[c];
                if (!std::isfinite(v[c]))
                    finite_ = false;
                else
                    maxAbs_ = std::max(maxAbs_, std::fabs(static_cast<double>(v[c])));
            }
            if (!IsZero(s.a)) {
                span.begin = std::min(span.begin, col);
                span.end = col + 1;
            }
            if (!(s.a >= 0.0f))
                alphaNonNegative_ = false;
            if (s.a == 1.0f) {
                if (run.end != col)
                    run = {col, col};
                run.end = col + 1;
                if (run.end - run.begin > best.end - best.begin)
                    best = run;
            }
        }
        spans_[static_cast<size_t>(row)] = span.end > span.begin ? span : PreparedStamp::Span{};
        opaque_[static_cast<size_t>(row)] = best;
    }
}

namespace {

struct RowJob {
    uint8_t* dst;
    const float* plane[4];   // stamp planes, from the first column done
    const uint8_t* restore;  // restore row, from the first column done (restore mode)
    int count;
};

struct Flags {
    bool restore;
    bool useMultiply;
    bool alphaAdds;
    bool alphaNeedsVisible;
    // Every result is a finite value below 128 in magnitude: the clamp to 1 can go, as
    // v * 255 then truncates to the same byte after the saturating packs (whose second,
    // signed, step needs the 32-bit values below 2^15).
    bool bounded;
    Color m;
    // Stamp pixels of alpha 1 stay opaque under the multiply colour: no target term.
    bool opaqueRuns = false;
    // What alpha adds is never negative nor NaN.
    bool alphaStaysFull = false;
};

// One blit: the stamp, the target and restore image, the stamp's rows and columns that
// land on both, and whether rows may be trimmed to their visible span (and widened over
// the transparent ends to whole steps of eight, for the vector kernel).
struct Rect {
    const PreparedStamp* stamp;
    uint8_t* target;
    int targetWidth;
    const uint8_t* restore;
    int restoreWidth;
    int texX, texY;
    Span rows, cols;
    bool trim;
    bool widen;
};

// The columns [c0, c1) of the row to blend; false when none.
inline bool RowColumns(const Rect& r, int row, int& c0, int& c1) {
    c0 = r.cols.begin;
    c1 = r.cols.end;
    if (!r.trim)
        return true;
    const PreparedStamp::Span span = r.stamp->RowSpan(row);
    c0 = std::max(c0, span.begin);
    c1 = std::min(c1, span.end);
    if (c0 >= c1)
        return false;
    if (r.widen) {
        // The trimmed transparent pixels leave every byte as it is, so that fewer rows
        // end in a padded step.
        const int steps = (c1 - c0 + 7) / 8 * 8;
        c1 = std::min(r.cols.end, c0 + steps);
        c0 = std::max(r.cols.begin, c1 - steps);
    }
    return true;
}

inline uint8_t* TargetAt(const Rect& r, int row, int col) {
    return r.target + PixelIndex(r.texX + col, r.texY + row, r.targetWidth);
}

inline const uint8_t* RestoreAt(const Rect& r, int row, int col) {
    return r.restore ? r.restore + PixelIndex(r.texX + col, r.texY + row, r.restoreWidth) : nullptr;
}

inline uint8_t Channel(float add, float mul, uint8_t target) {
    return StampBlit::ToByte(add + mul * StampBlit::ToFloat(target));
}

void ScalarRow(const RowJob& job, const Flags& f) {
    for (int i = 0; i < job.count; ++i) {
        uint8_t* p = job.dst + i * 4;
        if (f.restore) {
            const float sa = job.plane[3][i];
            const float inv = 1.0f - sa;
            for (int c = 0; c < 4; ++c)
                p[c] = Channel(sa * StampBlit::ToFloat(job.restore[i * 4 + c]), inv, p[c]);
            continue;
        }
        float sr = job.plane[0][i], sg = job.plane[1][i], sb = job.plane[2][i], sa = job.plane[3][i];
        if (f.useMultiply)
            sr *= f.m.r, sg *= f.m.g, sb *= f.m.b, sa *= f.m.a;
        const float inv = 1.0f - sa;
        p[0] = Channel(sr * sa, inv, p[0]);
        p[1] = Channel(sg * sa, inv, p[1]);
        p[2] = Channel(sb * sa, inv, p[2]);
        if (f.alphaAdds && (!f.alphaNeedsVisible || StampBlit::ToFloat(p[3]) > 0.0f))
            p[3] = Channel(sa, 1.0f, p[3]);
    }
}

int ScalarCutOutRow(uint8_t* dst, const float* alpha, int count, float floorAlpha) {
    int cleared = 0;
    for (int i = 0; i < count; ++i) {
        uint8_t* p = dst + i * 4;
        float a = StampBlit::ToFloat(p[3]);
        if (!(a > floorAlpha))
            continue;
        a = std::max(floorAlpha, a - alpha[i]);
        if (a <= floorAlpha)
            ++cleared;
        p[3] = StampBlit::ToByte(a);
    }
    return cleared;
}

#if STAMPBLIT_X86
bool CpuHasVectorKernel() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
}

// b / 255 for whole numbers b in 0..255, correctly rounded in two steps: 1/255 split
// into hi = 257 / 2^16, with which b * hi is exact, and the float nearest the rest; the
// one rounding of b * hi + fl(b * lo) gives the true quotient (checked for all 256
// values in the tests).
__attribute__((target("avx2,fma"))) inline __m256 Divide255(__m256 t) {
    const __m256 hi = _mm256_set1_ps(0x1.01p-8f);
    const __m256 lo = _mm256_set1_ps(0x1.010102p-24f);
    return _mm256_fmadd_ps(t, hi, _mm256_mul_ps(t, lo));
}

__attribute__((target("avx2,fma"))) inline __m256 ByteToFloat(__m256i b) {
    return Divide255(_mm256_cvtepi32_ps(b));
}

// Clamped to 0..1 and truncated as ToByte does; min(1, NaN) keeps the NaN, which
// converts to INT_MIN and saturates to 0 when packed, as do negative values. Bounded
// values skip the clamp: above 1, v * 255 truncates to 255 or more and packs to 255.
template <bool kClamp>
__attribute__((target("avx2,fma"))) inline __m256i FloatToInt(__m256 v) {
    if constexpr (kClamp)
        v = _mm256_min_ps(_mm256_set1_ps(1.0f), v);
    return _mm256_cvttps_epi32(_mm256_mul_ps(v, _mm256_set1_ps(255.0f)));
}

// add + mul * t, with t the target byte as a float, back to a byte.
template <bool kClamp>
__attribute__((target("avx2,fma"))) inline __m256i Blend(__m256 add, __m256 mul, __m256i t) {
    return FloatToInt<kClamp>(_mm256_add_ps(add, _mm256_mul_ps(mul, ByteToFloat(t))));
}

// One step of eight pixels in place; the stamp planes and the restore row hold at least
// eight entries from here.
// Byte k of each pixel moved into the low byte of its 32-bit lane, the rest cleared.
__attribute__((target("avx2,fma"))) inline __m256i ByteToLane(int k) {
    const char z = -1;
    const char b = static_cast<char>(k);
    return _mm256_setr_epi8(b, z, z, z, b + 4, z, z, z, b + 8, z, z, z, b + 12, z, z, z, b, z, z, z, b + 4, z, z,
                            z, b + 8, z, z, z, b + 12, z, z, z);
}

// Per blit: what the steps may take for granted beyond the template flags.
struct StepContext {
    __m256 m[4];
    // Alpha adds a value that is never negative (nor NaN): an opaque target stays opaque.
    bool alphaStaysFull;
};

template <bool kRestore, bool kMultiply, bool kAlphaAdds, bool kNeedsVisible, bool kClamp>
__attribute__((target("avx2,fma"))) inline void Step8(uint8_t* dst, const float* const* plane,
                                                      const uint8_t* restore, int i, const StepContext& c) {
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256i low = _mm256_set1_epi32(0xFF);
    const __m256i interleave = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8,
                                                12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    const __m256* const m = c.m;
    __m256 sa = _mm256_loadu_ps(plane[3] + i);
    if constexpr (kRestore) {
        // Fully opaque stamp pixels give the restore image's bytes (t * 1 + 0 round-trips).
        if (_mm256_movemask_ps(_mm256_cmp_ps(sa, one, _CMP_EQ_OQ)) == 0xFF) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(restore)));
            return;
        }
    }
    const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    const __m256i br = _mm256_and_si256(px, low), bg = _mm256_shuffle_epi8(px, ByteToLane(1)),
                  bb = _mm256_shuffle_epi8(px, ByteToLane(2)), ba = _mm256_srli_epi32(px, 24);
    __m256i r, g, b, a;
    if constexpr (kRestore) {
        const __m256 inv = _mm256_sub_ps(one, sa);
        const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(restore));
        r = Blend<kClamp>(_mm256_mul_ps(sa, ByteToFloat(_mm256_and_si256(q, low))), inv, br);
        g = Blend<kClamp>(_mm256_mul_ps(sa, ByteToFloat(_mm256_shuffle_epi8(q, ByteToLane(1)))), inv, bg);
        b = Blend<kClamp>(_mm256_mul_ps(sa, ByteToFloat(_mm256_shuffle_epi8(q, ByteToLane(2)))), inv, bb);
        a = Blend<kClamp>(_mm256_mul_ps(sa, ByteToFloat(_mm256_srli_epi32(q, 24))), inv, ba);
    } else {
        __m256 sr = _mm256_loadu_ps(plane[0] + i);
        __m256 sg = _mm256_loadu_ps(plane[1] + i);
        __m256 sb = _mm256_loadu_ps(plane[2] + i);
        if constexpr (kMultiply) {
            sr = _mm256_mul_ps(sr, m[0]);
            sg = _mm256_mul_ps(sg, m[1]);
            sb = _mm256_mul_ps(sb, m[2]);
            sa = _mm256_mul_ps(sa, m[3]);
        }
        const __m256 inv = _mm256_sub_ps(one, sa);
        r = Blend<kClamp>(_mm256_mul_ps(sr, sa), inv, br);
        g = Blend<kClamp>(_mm256_mul_ps(sg, sa), inv, bg);
        b = Blend<kClamp>(_mm256_mul_ps(sb, sa), inv, bb);
        if constexpr (kAlphaAdds) {
            if (c.alphaStaysFull && _mm256_testc_si256(px, _mm256_set1_epi32(static_cast<int>(0xFF000000)))) {
                // Every alpha is 1 (and so visible): 1 + a non-negative value clamps to 255.
                a = low;
            } else {
                __m256 add = sa;
                if constexpr (kNeedsVisible)
                    add = _mm256_and_ps(add,
                                        _mm256_castsi256_ps(_mm256_cmpgt_epi32(ba, _mm256_setzero_si256())));
                // Invisible pixels add nothing: t + 0 converts back to the same byte.
                a = FloatToInt<kClamp>(_mm256_add_ps(add, ByteToFloat(ba)));
            }
        } else {
            a = ba;
        }
    }
    // Lane halves hold pixels 0-3 and 4-7: channels packed per half, then interleaved.
    const __m256i packed = _mm256_packus_epi16(_mm256_packus_epi32(r, g), _mm256_packus_epi32(b, a));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_shuffle_epi8(packed, interleave));
}

// Eight stamp pixels of alpha exactly 1 under a multiply alpha of 1 (or none): the target
// term is fl(0 * t) = 0, so each colour channel is the target-independent ToByte(P), P the
// (multiplied) stamp colour; alpha, where it adds, is t + 1, which clamps to 255.
template <bool kMultiply, bool kAlphaAdds, bool kNeedsVisible, bool kClamp>
__attribute__((target("avx2,fma"))) inline void Opaque8(uint8_t* dst, const float* const* plane, int i,
                                                        const StepContext& c) {
    const __m256i interleave = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8,
                                                12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    __m256 sr = _mm256_loadu_ps(plane[0] + i);
    __m256 sg = _mm256_loadu_ps(plane[1] + i);
    __m256 sb = _mm256_loadu_ps(plane[2] + i);
    if constexpr (kMultiply) {
        sr = _mm256_mul_ps(sr, c.m[0]);
        sg = _mm256_mul_ps(sg, c.m[1]);
        sb = _mm256_mul_ps(sb, c.m[2]);
    }
    const __m256i r = FloatToInt<kClamp>(sr), g = FloatToInt<kClamp>(sg), b = FloatToInt<kClamp>(sb);
    __m256i a;
    if constexpr (kAlphaAdds || kNeedsVisible) {
        const __m256i ba = _mm256_srli_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst)), 24);
        if constexpr (!kAlphaAdds)
            a = ba;
        else if constexpr (kNeedsVisible)
            a = _mm256_srli_epi32(_mm256_cmpgt_epi32(ba, _mm256_setzero_si256()), 24);
        else
            a = _mm256_set1_epi32(0xFF);
    } else {
        a = _mm256_srli_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst)), 24);
    }
    const __m256i packed = _mm256_packus_epi16(_mm256_packus_epi32(r, g), _mm256_packus_epi32(b, a));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_shuffle_epi8(packed, interleave));
}

template <bool kRestore, bool kMultiply, bool kAlphaAdds, bool kNeedsVisible, bool kClamp>
__attribute__((target("avx2,fma"))) void VectorRectOf(const Rect& rect, const Flags& f) {
    const StepContext c{{_mm256_set1_ps(f.m.r), _mm256_set1_ps(f.m.g), _mm256_set1_ps(f.m.b),
                         _mm256_set1_ps(f.m.a)},
                        f.alphaStaysFull};
    constexpr auto step = Step8<kRestore, kMultiply, kAlphaAdds, kNeedsVisible, kClamp>;
    constexpr auto opaque = Opaque8<kMultiply, kAlphaAdds, kNeedsVisible, kClamp>;
    for (int row = rect.rows.begin; row < rect.rows.end; ++row) {
        int c0, c1;
        if (!RowColumns(rect, row, c0, c1))
            continue;
        uint8_t* const dst = TargetAt(rect, row, c0);
        const float* const plane[4] = {rect.stamp->Plane(row, 0) + c0, rect.stamp->Plane(row, 1) + c0,
                                       rect.stamp->Plane(row, 2) + c0, rect.stamp->Plane(row, 3) + c0};
        const uint8_t* const restore = kRestore ? RestoreAt(rect, row, c0) : nullptr;
        const int count = c1 - c0;
        // The row's opaque run, relative to c0: whole steps inside it take the opaque kernel.
        int o0 = 0, o1 = 0;
        if (!kRestore && f.opaqueRuns) {
            const PreparedStamp::Span run = rect.stamp->OpaqueRun(row);
            o0 = run.begin - c0;
            o1 = run.end - c0;
        }
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            if (!kRestore && i >= o0 && i + 8 <= o1)
                opaque(dst + i * 4, plane, i, c);
            else
                step(dst + i * 4, plane, kRestore ? restore + i * 4 : nullptr, i, c);
        }
        if (i == count)
            continue;
        // The last few pixels through one more step on copies padded with transparent
        // black; lanes are independent, and only the real pixels are copied back.
        const int n = count - i;
        alignas(32) uint8_t px[32] = {}, rs[32] = {};
        alignas(32) float tail[4][8] = {};
        std::memcpy(px, dst + i * 4, static_cast<size_t>(n) * 4);
        if (kRestore)
            std::memcpy(rs, restore + i * 4, static_cast<size_t>(n) * 4);
        for (int p = 0; p < 4; ++p)
            std::memcpy(tail[p], plane[p] + i, static_cast<size_t>(n) * sizeof(float));
        const float* const tp[4] = {tail[0], tail[1], tail[2], tail[3]};
        step(px, tp, rs, 0, c);
        std::memcpy(dst + i * 4, px, static_cast<size_t>(n) * 4);
    }
}

using RectFn = void (*)(const Rect&, const Flags&);

template <bool kClamp>
RectFn PickRect(const Flags& f) {
    if (f.restore)
        return VectorRectOf<true, false, false, false, kClamp>;
    const int key = (f.useMultiply ? 4 : 0) | (f.alphaAdds ? 2 : 0) | (f.alphaNeedsVisible ? 1 : 0);
    switch (key) {
        case 0:
            return VectorRectOf<false, false, false, false, kClamp>;
        case 1:
            return VectorRectOf<false, false, false, true, kClamp>;
        case 2:
            return VectorRectOf<false, false, true, false, kClamp>;
        case 3:
            return VectorRectOf<false, false, true, true, kClamp>;
        case 4:
            return VectorRectOf<false, true, false, false, kClamp>;
        case 5:
            return VectorRectOf<false, true, false, true, kClamp>;
        case 6:
            return VectorRectOf<false, true, true, false, kClamp>;
        default:
            return VectorRectOf<false, true, true, true, kClamp>;
    }
}

// One instance per combination of flags, so that the inner loop has no branches.
RectFn VectorRect(const Flags& f) {
    return f.bounded ? PickRect<false>(f) : PickRect<true>(f);
}

// Cut-out, eight pixels at a time: alpha only, and the count of pixels that reach the floor.
__attribute__((target("avx2,fma"))) inline unsigned CutOutStep(uint8_t* dst, const float* alpha,
                                                               __m256 floorV) {
    const __m256 k255 = _mm256_set1_ps(255.0f);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256i colourMask = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    const __m256 a = Divide255(_mm256_cvtepi32_ps(_mm256_srli_epi32(px, 24)));
    const __m256 sa = _mm256_loadu_ps(alpha);
    const __m256 above = _mm256_cmp_ps(a, floorV, _CMP_GT_OQ);
    // std::max(floor, x) keeps the floor when x is NaN; maxps(x, floor) does the same.
    const __m256 na = _mm256_max_ps(_mm256_sub_ps(a, sa), floorV);
    const __m256 reached = _mm256_and_ps(above, _mm256_cmp_ps(na, floorV, _CMP_LE_OQ));
    const __m256 v = _mm256_min_ps(_mm256_max_ps(na, zero), one);
    const __m256i bytes = _mm256_cvttps_epi32(_mm256_mul_ps(v, k255));
    const __m256i changed = _mm256_or_si256(_mm256_and_si256(px, colourMask), _mm256_slli_epi32(bytes, 24));
    const __m256i out = _mm256_blendv_epi8(px, changed, _mm256_castps_si256(above));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), out);
    return static_cast<unsigned>(_mm256_movemask_ps(reached));
}

__attribute__((target("avx2,fma"))) int VectorCutOutRect(const Rect& rect, float floorAlpha) {
    const __m256 floorV = _mm256_set1_ps(floorAlpha);
    int cleared = 0;
    for (int row = rect.rows.begin; row < rect.rows.end; ++row) {
        int c0, c1;
        if (!RowColumns(rect, row, c0, c1))
            continue;
        uint8_t* const dst = TargetAt(rect, row, c0);
        const float* const alpha = rect.stamp->Plane(row, 3) + c0;
        const int count = c1 - c0;
        int i = 0;
        for (; i + 8 <= count; i += 8)
            cleared += __builtin_popcount(CutOutStep(dst + i * 4, alpha + i, floorV));
        if (i == count)
            continue;
        const int n = count - i;
        alignas(32) uint8_t px[32] = {};
        alignas(32) float tail[8] = {};
        std::memcpy(px, dst + i * 4, static_cast<size_t>(n) * 4);
        std::memcpy(tail, alpha + i, static_cast<size_t>(n) * sizeof(float));
        // Only the real lanes count: a padded lane may pass a negative floor.
        cleared += __builtin_popcount(CutOutStep(px, tail, floorV) & ((1u << n) - 1));
        std::memcpy(dst + i * 4, px, static_cast<size_t>(n) * 4);
    }
    return cleared;
}
#endif

// Whether every channel value stays finite and below 128 in magnitude, from the
// stamp's largest value: |s * m * s * ma| for the colour term, (1 + |s * ma|) * 1 for
// the target term, and the alpha sum.
bool Bounded(const PreparedStamp& stamp, const Flags& f) {
    if (!stamp.finite())
        return false;
    double mc = 1, ma = 1;
    if (f.useMultiply) {
        for (float v : {f.m.r, f.m.g, f.m.b, f.m.a})
            if (!std::isfinite(v))
                return false;
        mc = std::max({std::fabs(double(f.m.r)), std::fabs(double(f.m.g)), std::fabs(double(f.m.b))});
        ma = std::fabs(double(f.m.a));
    }
    const double s = stamp.largestMagnitude();
    const double bound = s * mc * s * ma + (1 + s * ma) + s * ma + 1;
    return bound < 128.0;
}

}  // namespace

bool StampBlit::FastUsesVectorKernel() {
#if STAMPBLIT_X86
    return gVectorAllowed && CpuHasVectorKernel();
#else
    return false;
#endif
}

void StampBlit::SetVectorKernelAllowed(bool allowed) {
    gVectorAllowed = allowed;
}

int StampBlit::Fast(RgbaView target, const Color* stamp, size_t stampCount, int texX, int texY, int width,
                    int height, const StampRequest& rq) {
    if (!target.data || width <= 0 || height <= 0)
        return 0;
    // A stamp short of its colours is an error of its caller: the plain loop knows the
    // missing ones, without laying out a stamp of any claimed size.
    if (stampCount / static_cast<size_t>(width) < static_cast<size_t>(height))
        return Reference(target, stamp, stampCount, texX, texY, width, height, rq);
    return Fast(target, PreparedStamp(stamp, stampCount, width, height), texX, texY, rq);
}

int StampBlit::Fast(RgbaView target, const PreparedStamp& stamp, int texX, int texY, const StampRequest& rq) {
    if (!target.data)
        return 0;
    Span rows = Clip(texY, stamp.height(), target.height);
    Span cols = Clip(texX, stamp.width(), target.width);
    const bool restoreMode = rq.mode == StampRequest::Mode::Restore;
    if (restoreMode) {
        if (!rq.restore.data)
            return 0;
        const Span rr = Clip(texY, stamp.height(), rq.restore.height);
        const Span rc = Clip(texX, stamp.width(), rq.restore.width);
        rows = {std::max(rows.begin, rr.begin), std::min(rows.end, rr.end)};
        cols = {std::max(cols.begin, rc.begin), std::min(cols.end, rc.end)};
    }
    if (rows.begin >= rows.end || cols.begin >= cols.end)
        return 0;

    const bool vector = FastUsesVectorKernel();
    const bool cutOut = rq.mode == StampRequest::Mode::CutOut;
    const float floorAlpha = static_cast<float>(rq.cutoutTreshold) / 255.0f;
    Flags f{restoreMode,    !restoreMode && rq.useMultiplyColor,
            rq.modifyAlpha, rq.modifyAlpha && !rq.drawOnEmpty,
            false,          rq.multiplyColor};
    f.bounded = Bounded(stamp, f);
    f.opaqueRuns = !restoreMode && (!f.useMultiply || f.m.a == 1.0f);
    f.alphaStaysFull = stamp.finite() && stamp.alphaNonNegative() &&
                       (!f.useMultiply || (f.m.a >= 0.0f && std::isfinite(f.m.a)));
    // With a finite multiply colour a transparent stamp pixel changes nothing, so the
    // transparent ends of each row can be skipped; inf or NaN would turn them into NaN.
    const bool trim =
        cutOut || restoreMode || !f.useMultiply ||
        (std::isfinite(f.m.r) && std::isfinite(f.m.g) && std::isfinite(f.m.b) && std::isfinite(f.m.a));
    const Rect rect{&stamp,
                    target.data,
                    target.width,
                    restoreMode ? rq.restore.data : nullptr,
                    rq.restore.width,
                    texX,
                    texY,
                    rows,
                    cols,
                    trim,
                    trim && vector};
#if STAMPBLIT_X86
    if (vector) {
        if (cutOut)
            return VectorCutOutRect(rect, floorAlpha);
        VectorRect(f)(rect, f);
        return 0;
    }
#endif
    int cleared = 0;
    for (int row = rows.begin; row < rows.end; ++row) {
        int c0, c1;
        if (!RowColumns(rect, row, c0, c1))
            continue;
        if (cutOut) {
            cleared +=
                ScalarCutOutRow(TargetAt(rect, row, c0), stamp.Plane(row, 3) + c0, c1 - c0, floorAlpha);
            continue;
        }
        const RowJob job{TargetAt(rect, row, c0),
                         {stamp.Plane(row, 0) + c0, stamp.Plane(row, 1) + c0, stamp.Plane(row, 2) + c0,
                          stamp.Plane(row, 3) + c0},
                         RestoreAt(rect, row, c0),
                         c1 - c0};
        ScalarRow(job, f);
    }
    return cleared;
}

void StampBlit::Image(RgbaView target, const Color32* pixels, size_t pixelCount, int texX, int texY,
                      int width, int height, const ImageRequest& rq) {
    if (!target.data || !pixels)
        return;
    const Span rows = Clip(texY, height, target.height);
    const Span cols = Clip(texX, width, target.width);
    for (int row = rows.begin; row < rows.end; ++row) {
        const int y = texY + row;
        if (y < rq.bottomBound || y > rq.topBound)
            continue;
        for (int col = cols.begin; col < cols.end; ++col) {
            const int x = texX + col;
            if (x < rq.leftBound || x > rq.rightBound)
                continue;
            const size_t k = static_cast<size_t>(row) * static_cast<size_t>(width) + col;
            if (k >= pixelCount)
                continue;
            Color32 px = pixels[k];
            if (rq.useMultiplyColor) {
                const Color c = px.ToColor() * rq.multiplyColor;
                px = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
            }
            const float ir = ToFloat(px.r), ig = ToFloat(px.g), ib = ToFloat(px.b), ia = ToFloat(px.a);
            uint8_t* p = target.data + PixelIndex(x, y, target.width);
            float r, g, b, a;
            if (rq.replace) {
                r = ir, g = ig, b = ib, a = ia;
            } else {
                r = ToFloat(p[0]), g = ToFloat(p[1]), b = ToFloat(p[2]), a = ToFloat(p[3]);
                if (rq.cutout) {
                    a = std::min(ia, a);
                } else {
                    r = ir * ia + (1.0f - ia) * r;
                    g = ig * ia + (1.0f - ia) * g;
                    b = ib * ia + (1.0f - ia) * b;
                    if (rq.modifyAlpha && (rq.drawOnEmpty || a > 0.0f))
                        a = a + ia;
                }
            }
            p[0] = ToByte(r);
            p[1] = ToByte(g);
            p[2] = ToByte(b);
            p[3] = ToByte(a);
        }
    }
}
