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
// vector kernel does two pixels at a time.

namespace {

static_assert(sizeof(Color) == 4 * sizeof(float), "colours are four packed floats");

struct RowJob {
    uint8_t* dst;
    const float* stamp;      // colours of the stamp row, from the first column done
    const uint8_t* restore;  // restore row, from the first column done (restore mode)
    int count;
};

struct Flags {
    bool restore;
    bool useMultiply;
    bool alphaAdds;
    bool alphaNeedsVisible;
    Color m;
};

inline uint8_t Channel(float add, float mul, uint8_t target) {
    return StampBlit::ToByte(add + mul * StampBlit::ToFloat(target));
}

void ScalarRow(const RowJob& job, const Flags& f) {
    for (int i = 0; i < job.count; ++i) {
        uint8_t* p = job.dst + i * 4;
        const float* sp = job.stamp + i * 4;
        if (f.restore) {
            const float sa = sp[3];
            const float inv = 1.0f - sa;
            for (int c = 0; c < 4; ++c)
                p[c] = Channel(sa * StampBlit::ToFloat(job.restore[i * 4 + c]), inv, p[c]);
            continue;
        }
        float sr = sp[0], sg = sp[1], sb = sp[2], sa = sp[3];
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

__attribute__((target("avx2,fma"))) inline __m256 LoadBytes(const uint8_t* p) {
    const __m128i raw = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return Divide255(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(raw)));
}

// Two pixels: the channels as the scalar loop computes them, written back as bytes.
template <bool kRestore, bool kMultiply, bool kAlphaAdds, bool kNeedsVisible>
__attribute__((target("avx2,fma"))) inline __m128i VectorPair(const uint8_t* dst, const float* stamp,
                                                              const uint8_t* restore, __m256 m) {
    const __m256 k255 = _mm256_set1_ps(255.0f);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 t = LoadBytes(dst);
    __m256 s = _mm256_loadu_ps(stamp);
    __m256 add, mul;
    if constexpr (kRestore) {
        const __m256 sa = _mm256_permute_ps(s, _MM_SHUFFLE(3, 3, 3, 3));
        add = _mm256_mul_ps(sa, LoadBytes(restore));
        mul = _mm256_sub_ps(one, sa);
    } else {
        if constexpr (kMultiply)
            s = _mm256_mul_ps(s, m);
        const __m256 sa = _mm256_permute_ps(s, _MM_SHUFFLE(3, 3, 3, 3));
        // Colour lanes: s * sa + (1 - sa) * t; alpha lanes: sa + 1 * t, or t.
        add = _mm256_blend_ps(_mm256_mul_ps(s, sa), kAlphaAdds ? sa : zero, 0x88);
        mul = _mm256_blend_ps(_mm256_sub_ps(one, sa), one, 0x88);
        if constexpr (kAlphaAdds && kNeedsVisible) {
            const __m256 visible = _mm256_cmp_ps(t, zero, _CMP_GT_OQ);
            add = _mm256_blend_ps(add, _mm256_and_ps(add, visible), 0x88);
        }
    }
    __m256 v = _mm256_add_ps(add, _mm256_mul_ps(mul, t));
    // max(v, 0) gives 0 for NaN, as the scalar conversion does.
    v = _mm256_min_ps(_mm256_max_ps(v, zero), one);
    const __m256i n = _mm256_cvttps_epi32(_mm256_mul_ps(v, k255));
    const __m256i w16 = _mm256_packus_epi32(n, n);
    const __m256i w8 = _mm256_packus_epi16(w16, w16);
    return _mm_unpacklo_epi32(_mm256_castsi256_si128(w8), _mm256_extracti128_si256(w8, 1));
}

// Eight pixels with each channel in a vector of its own: the stamp's colours are
// transposed once, so its alpha needs no broadcasts and untouched alpha bytes skip the
// float round trip. Same operations per channel as the scalar loop.
__attribute__((target("avx2,fma"))) inline __m256 ByteToFloat(__m256i b) {
    return Divide255(_mm256_cvtepi32_ps(b));
}

// Clamped to 0..1 and truncated as ToByte does; min(1, NaN) keeps the NaN, which
// converts to INT_MIN and saturates to 0 when packed, as do negative values.
__attribute__((target("avx2,fma"))) inline __m256i FloatToInt(__m256 v) {
    return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_min_ps(_mm256_set1_ps(1.0f), v), _mm256_set1_ps(255.0f)));
}

// add + mul * t, with t the target byte as a float, back to a byte.
__attribute__((target("avx2,fma"))) inline __m256i Blend(__m256 add, __m256 mul, __m256i t) {
    return FloatToInt(_mm256_add_ps(add, _mm256_mul_ps(mul, ByteToFloat(t))));
}

__attribute__((target("avx2,fma"))) inline __m256 LoadTwo(const float* lo, const float* hi) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(lo)), _mm_loadu_ps(hi), 1);
}

template <bool kRestore, bool kMultiply, bool kAlphaAdds, bool kNeedsVisible>
__attribute__((target("avx2,fma"))) int VectorRowEights(const RowJob& job, const Flags& f) {
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256i low = _mm256_set1_epi32(0xFF);
    const __m256i interleave = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8,
                                                12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    const __m256 mr = _mm256_set1_ps(f.m.r), mg = _mm256_set1_ps(f.m.g), mb = _mm256_set1_ps(f.m.b),
                 ma = _mm256_set1_ps(f.m.a);
    // Locals, so that the stores cannot make the compiler reload the job.
    uint8_t* const dstRow = job.dst;
    const float* const stampRow = job.stamp;
    const uint8_t* const restoreRow = job.restore;
    const int count = job.count;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const float* sp = stampRow + i * 4;
        // Lane halves hold pixels 0-3 and 4-7, matching the target's 32-byte load.
        const __m256 v0 = LoadTwo(sp, sp + 16), v1 = LoadTwo(sp + 4, sp + 20), v2 = LoadTwo(sp + 8, sp + 24),
                     v3 = LoadTwo(sp + 12, sp + 28);
        const __m256 t0 = _mm256_unpacklo_ps(v0, v1), t1 = _mm256_unpacklo_ps(v2, v3);
        const __m256 t2 = _mm256_unpackhi_ps(v0, v1), t3 = _mm256_unpackhi_ps(v2, v3);
        __m256 sa = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2));
        uint8_t* dst = dstRow + i * 4;
        if constexpr (kRestore) {
            // Fully opaque stamp pixels give the restore image's bytes (t * 1 + 0 round-trips).
            if (_mm256_movemask_ps(_mm256_cmp_ps(sa, one, _CMP_EQ_OQ)) == 0xFF) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst),
                                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(restoreRow + i * 4)));
                continue;
            }
        }
        const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
        const __m256i br = _mm256_and_si256(px, low), bg = _mm256_and_si256(_mm256_srli_epi32(px, 8), low),
                      bb = _mm256_and_si256(_mm256_srli_epi32(px, 16), low), ba = _mm256_srli_epi32(px, 24);
        __m256i r, g, b, a;
        if constexpr (kRestore) {
            const __m256 inv = _mm256_sub_ps(one, sa);
            const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(restoreRow + i * 4));
            r = Blend(_mm256_mul_ps(sa, ByteToFloat(_mm256_and_si256(q, low))), inv, br);
            g = Blend(_mm256_mul_ps(sa, ByteToFloat(_mm256_and_si256(_mm256_srli_epi32(q, 8), low))), inv, bg);
            b = Blend(_mm256_mul_ps(sa, ByteToFloat(_mm256_and_si256(_mm256_srli_epi32(q, 16), low))), inv, bb);
            a = Blend(_mm256_mul_ps(sa, ByteToFloat(_mm256_srli_epi32(q, 24))), inv, ba);
        } else {
            __m256 sr = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));
            __m256 sg = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));
            __m256 sb = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));
            if constexpr (kMultiply) {
                sr = _mm256_mul_ps(sr, mr);
                sg = _mm256_mul_ps(sg, mg);
                sb = _mm256_mul_ps(sb, mb);
                sa = _mm256_mul_ps(sa, ma);
            }
            const __m256 inv = _mm256_sub_ps(one, sa);
            r = Blend(_mm256_mul_ps(sr, sa), inv, br);
            g = Blend(_mm256_mul_ps(sg, sa), inv, bg);
            b = Blend(_mm256_mul_ps(sb, sa), inv, bb);
            if constexpr (kAlphaAdds) {
                __m256 add = sa;
                if constexpr (kNeedsVisible)
                    add = _mm256_and_ps(add, _mm256_castsi256_ps(_mm256_cmpgt_epi32(ba, _mm256_setzero_si256())));
                // Invisible pixels add nothing: t + 0 converts back to the same byte.
                a = FloatToInt(_mm256_add_ps(add, ByteToFloat(ba)));
            } else {
                a = ba;
            }
        }
        const __m256i packed = _mm256_packus_epi16(_mm256_packus_epi32(r, g), _mm256_packus_epi32(b, a));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_shuffle_epi8(packed, interleave));
    }
    return i;
}

template <bool kRestore, bool kMultiply, bool kAlphaAdds, bool kNeedsVisible>
__attribute__((target("avx2,fma"))) void VectorRowOf(const RowJob& job, const Flags& f) {
    const __m256 m = _mm256_setr_ps(f.m.r, f.m.g, f.m.b, f.m.a, f.m.r, f.m.g, f.m.b, f.m.a);
    constexpr auto pair = VectorPair<kRestore, kMultiply, kAlphaAdds, kNeedsVisible>;
    int i = VectorRowEights<kRestore, kMultiply, kAlphaAdds, kNeedsVisible>(job, f);
    // Four pixels a step: two independent pairs keep more of the pipeline busy.
    for (; i + 4 <= job.count; i += 4) {
        const uint8_t* r = kRestore ? job.restore + i * 4 : nullptr;
        const __m128i a = pair(job.dst + i * 4, job.stamp + i * 4, r, m);
        const __m128i b = pair(job.dst + i * 4 + 8, job.stamp + i * 4 + 8, kRestore ? r + 8 : nullptr, m);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(job.dst + i * 4), _mm_unpacklo_epi64(a, b));
    }
    for (; i + 2 <= job.count; i += 2) {
        const __m128i a =
            pair(job.dst + i * 4, job.stamp + i * 4, kRestore ? job.restore + i * 4 : nullptr, m);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(job.dst + i * 4), a);
    }
    if (i < job.count) {
        RowJob rest = job;
        rest.dst += i * 4;
        rest.stamp += i * 4;
        if (rest.restore)
            rest.restore += i * 4;
        rest.count = job.count - i;
        ScalarRow(rest, f);
    }
}

// One instance per combination of flags, so that the inner loop has no branches.
__attribute__((target("avx2,fma"))) void VectorRow(const RowJob& job, const Flags& f) {
    if (f.restore)
        return VectorRowOf<true, false, false, false>(job, f);
    const int key = (f.useMultiply ? 4 : 0) | (f.alphaAdds ? 2 : 0) | (f.alphaNeedsVisible ? 1 : 0);
    switch (key) {
        case 0:
            return VectorRowOf<false, false, false, false>(job, f);
        case 1:
            return VectorRowOf<false, false, false, true>(job, f);
        case 2:
            return VectorRowOf<false, false, true, false>(job, f);
        case 3:
            return VectorRowOf<false, false, true, true>(job, f);
        case 4:
            return VectorRowOf<false, true, false, false>(job, f);
        case 5:
            return VectorRowOf<false, true, false, true>(job, f);
        case 6:
            return VectorRowOf<false, true, true, false>(job, f);
        default:
            return VectorRowOf<false, true, true, true>(job, f);
    }
}

// Cut-out, eight pixels at a time: alpha only, and the count of pixels that reach the floor.
__attribute__((target("avx2,fma"))) int VectorCutOutRow(uint8_t* dst, const float* stamp, int count,
                                                        float floorAlpha) {
    const __m256 floorV = _mm256_set1_ps(floorAlpha);
    const __m256 k255 = _mm256_set1_ps(255.0f);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256i colourMask = _mm256_set1_epi32(0x00FFFFFF);
    int cleared = 0;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i * 4));
        const __m256 a = Divide255(_mm256_cvtepi32_ps(_mm256_srli_epi32(px, 24)));
        // The eight stamp alphas by shuffles: gathers are slow on some processors.
        const float* sp = stamp + i * 4;
        const __m256 t2 = _mm256_unpackhi_ps(LoadTwo(sp, sp + 16), LoadTwo(sp + 4, sp + 20));
        const __m256 t3 = _mm256_unpackhi_ps(LoadTwo(sp + 8, sp + 24), LoadTwo(sp + 12, sp + 28));
        const __m256 sa = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 above = _mm256_cmp_ps(a, floorV, _CMP_GT_OQ);
        const __m256 na = _mm256_max_ps(floorV, _mm256_sub_ps(a, sa));
        const __m256 reached = _mm256_and_ps(above, _mm256_cmp_ps(na, floorV, _CMP_LE_OQ));
        cleared += __builtin_popcount(static_cast<unsigned>(_mm256_movemask_ps(reached)));
        const __m256 v = _mm256_min_ps(_mm256_max_ps(na, zero), one);
        const __m256i bytes = _mm256_cvttps_epi32(_mm256_mul_ps(v, k255));
        const __m256i changed =
            _mm256_or_si256(_mm256_and_si256(px, colourMask), _mm256_slli_epi32(bytes, 24));
        const __m256i out = _mm256_blendv_epi8(px, changed, _mm256_castps_si256(above));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4), out);
    }
    for (; i < count; ++i) {
        uint8_t* p = dst + i * 4;
        float a = StampBlit::ToFloat(p[3]);
        if (!(a > floorAlpha))
            continue;
        a = std::max(floorAlpha, a - stamp[i * 4 + 3]);
        if (a <= floorAlpha)
            ++cleared;
        p[3] = StampBlit::ToByte(a);
    }
    return cleared;
}
#endif

int ScalarCutOutRow(uint8_t* dst, const float* stamp, int count, float floorAlpha) {
    int cleared = 0;
    for (int i = 0; i < count; ++i) {
        uint8_t* p = dst + i * 4;
        float a = StampBlit::ToFloat(p[3]);
        if (!(a > floorAlpha))
            continue;
        a = std::max(floorAlpha, a - stamp[i * 4 + 3]);
        if (a <= floorAlpha)
            ++cleared;
        p[3] = StampBlit::ToByte(a);
    }
    return cleared;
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
    if (!target.data)
        return 0;
    Span rows = Clip(texY, height, target.height);
    Span cols = Clip(texX, width, target.width);
    const bool restoreMode = rq.mode == StampRequest::Mode::Restore;
    if (restoreMode) {
        if (!rq.restore.data)
            return 0;
        const Span rr = Clip(texY, height, rq.restore.height);
        const Span rc = Clip(texX, width, rq.restore.width);
        rows = {std::max(rows.begin, rr.begin), std::min(rows.end, rr.end)};
        cols = {std::max(cols.begin, rc.begin), std::min(cols.end, rc.end)};
    }
    if (rows.begin >= rows.end || cols.begin >= cols.end)
        return 0;

    const bool vector = FastUsesVectorKernel();
    const bool cutOut = rq.mode == StampRequest::Mode::CutOut;
    const float floorAlpha = static_cast<float>(rq.cutoutTreshold) / 255.0f;
    Flags f{restoreMode, !restoreMode && rq.useMultiplyColor, rq.modifyAlpha,
            rq.modifyAlpha && !rq.drawOnEmpty, rq.multiplyColor};
    // With a finite multiply colour a transparent stamp pixel changes nothing, so the
    // transparent ends of each row can be skipped; inf or NaN would turn them into NaN.
    const bool trim =
        cutOut || restoreMode || !f.useMultiply ||
        (std::isfinite(f.m.r) && std::isfinite(f.m.g) && std::isfinite(f.m.b) && std::isfinite(f.m.a));
    const size_t w = static_cast<size_t>(width);
    int cleared = 0;
    for (int row = rows.begin; row < rows.end; ++row) {
        const size_t base = static_cast<size_t>(row) * w;
        if (base + static_cast<size_t>(cols.end) > stampCount) {
            // The stamp ends inside this row: the plain loop knows the missing colours.
            const size_t have = stampCount > base ? stampCount - base : 0;
            cleared +=
                Reference(target, stamp + std::min(base, stampCount), have, texX, texY + row, width, 1, rq);
            continue;
        }
        int c0 = cols.begin, c1 = cols.end;
        if (trim) {
            while (c0 < c1 && IsZero(stamp[base + c0].a)) ++c0;
            while (c1 > c0 && IsZero(stamp[base + c1 - 1].a)) --c1;
            if (c0 >= c1)
                continue;
            if (vector) {
                // Widen to whole steps of eight over the trimmed transparent pixels, which
                // leave every byte as it is, so that no row ends in the slower tail loop.
                const int steps = (c1 - c0 + 7) / 8 * 8;
                c1 = std::min(cols.end, c0 + steps);
                c0 = std::max(cols.begin, c1 - steps);
            }
        }
        uint8_t* dst = target.data + PixelIndex(texX + c0, texY + row, target.width);
        const float* sp = &stamp[base + c0].r;
        if (cutOut) {
#if STAMPBLIT_X86
            if (vector) {
                cleared += VectorCutOutRow(dst, sp, c1 - c0, floorAlpha);
                continue;
            }
#endif
            cleared += ScalarCutOutRow(dst, sp, c1 - c0, floorAlpha);
            continue;
        }
        RowJob job{
            dst, sp,
            restoreMode ? rq.restore.data + PixelIndex(texX + c0, texY + row, rq.restore.width) : nullptr,
            c1 - c0};
#if STAMPBLIT_X86
        if (vector) {
            VectorRow(job, f);
            continue;
        }
#endif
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
