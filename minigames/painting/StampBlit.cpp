#include "minigames/painting/StampBlit.h"

#include <algorithm>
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

}  // namespace

uint8_t StampBlit::ToByte(float v) {
    // Clamp first (NaN falls through to 0), then truncate.
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    return static_cast<uint8_t>(static_cast<int>(v * 255.0f));
}

int StampBlit::Reference(RgbaView target, const Color* stamp, size_t stampCount, int texX, int texY, int width,
                         int height, const StampRequest& rq) {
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
// Every target-independent product is computed once per stamp pixel: a channel becomes
// add + mul * t with t the target channel (or, for restore, add = sa * restore channel).
// Keeping the same operations in the same order keeps every rounding the same.

namespace {

struct Prepared {
    std::vector<float> add;  // 4 per stamp pixel; normal mode only
    std::vector<float> mul;  // 4 per stamp pixel
    std::vector<float> sa;   // restore and cut-out: the stamp's alpha
    std::vector<Span> spans; // per row: the columns that can change a pixel
};

Prepared& Scratch() {
    static Prepared p;
    return p;
}

#if STAMPBLIT_X86
bool CpuHasVectorKernel() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
}

__attribute__((target("avx2,fma"))) inline __m256 Divide255(__m256 t) {
    const __m256 recip = _mm256_set1_ps(1.0f / 255.0f);
    const __m256 q = _mm256_mul_ps(t, recip);
    const __m256 e = _mm256_fmadd_ps(_mm256_sub_ps(_mm256_setzero_ps(), q), _mm256_set1_ps(255.0f), t);
    return _mm256_add_ps(q, _mm256_mul_ps(e, recip));
}

// Normal or restore pixels [c0, c1) of one row, two pixels per step. The divisions by
// 255 use q = t / 255 rounded as q0 = t * r, q0 + fma(-q0, 255, t) * r, which gives
// the correctly rounded quotient for every byte value t.
__attribute__((target("avx2,fma"))) void VectorRow(uint8_t* dst, const float* add, const float* mul,
                                                   const uint8_t* restore, const float* sa, int count,
                                                   bool alphaNeedsVisible) {
    const __m256 k255 = _mm256_set1_ps(255.0f);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    // Lanes 3 and 7 are alpha.
    const __m256 colourLanes = _mm256_castsi256_ps(_mm256_setr_epi32(-1, -1, -1, 0, -1, -1, -1, 0));
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const __m128i raw = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i * 4));
        const __m256 t = Divide255(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(raw)));
        __m256 a;
        __m256 m = _mm256_loadu_ps(mul + i * 4);
        if (restore) {
            const __m128i rraw = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(restore + i * 4));
            const __m256 q = Divide255(_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(rraw)));
            const __m256 s = _mm256_setr_ps(sa[i], sa[i], sa[i], sa[i], sa[i + 1], sa[i + 1], sa[i + 1], sa[i + 1]);
            a = _mm256_mul_ps(s, q);
        } else {
            a = _mm256_loadu_ps(add + i * 4);
            if (alphaNeedsVisible) {
                // Alpha grows only over a visible pixel: there the lane keeps its add and
                // mul (1); elsewhere 0 * ... + 1 * t leaves t as it is.
                const __m256 visible = _mm256_or_ps(colourLanes, _mm256_cmp_ps(t, zero, _CMP_GT_OQ));
                a = _mm256_and_ps(a, visible);
                m = _mm256_or_ps(_mm256_and_ps(visible, m), _mm256_andnot_ps(visible, one));
            }
        }
        __m256 v = _mm256_add_ps(a, _mm256_mul_ps(m, t));
        // max(v, 0) returns 0 for NaN.
        v = _mm256_min_ps(_mm256_max_ps(v, zero), one);
        const __m256i n = _mm256_cvttps_epi32(_mm256_mul_ps(v, k255));
        const __m256i w16 = _mm256_packus_epi32(n, n);
        const __m256i w8 = _mm256_packus_epi16(w16, w16);
        const __m128i lo = _mm256_castsi256_si128(w8);
        const __m128i hi = _mm256_extracti128_si256(w8, 1);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i * 4), _mm_unpacklo_epi32(lo, hi));
    }
    for (; i < count; ++i) {
        uint8_t* p = dst + i * 4;
        for (int c = 0; c < 4; ++c) {
            const float t = StampBlit::ToFloat(p[c]);
            float av, mv = mul[i * 4 + c];
            if (restore) {
                av = sa[i] * StampBlit::ToFloat(restore[i * 4 + c]);
            } else {
                av = add[i * 4 + c];
                if (c == 3 && alphaNeedsVisible && !(t > 0.0f)) {
                    av = 0.0f;
                    mv = 1.0f;
                }
            }
            p[c] = StampBlit::ToByte(av + mv * t);
        }
    }
}
#endif

void ScalarRow(uint8_t* dst, const float* add, const float* mul, const uint8_t* restore, const float* sa, int count,
               bool alphaNeedsVisible) {
    for (int i = 0; i < count; ++i) {
        uint8_t* p = dst + i * 4;
        for (int c = 0; c < 4; ++c) {
            const float t = StampBlit::ToFloat(p[c]);
            float av, mv = mul[i * 4 + c];
            if (restore) {
                av = sa[i] * StampBlit::ToFloat(restore[i * 4 + c]);
            } else {
                av = add[i * 4 + c];
                if (c == 3 && alphaNeedsVisible && !(t > 0.0f)) {
                    av = 0.0f;
                    mv = 1.0f;
                }
            }
            p[c] = StampBlit::ToByte(av + mv * t);
        }
    }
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
    const Span rows = Clip(texY, height, target.height);
    Span cols = Clip(texX, width, target.width);
    if (rows.begin >= rows.end || cols.begin >= cols.end)
        return 0;

    if (rq.mode == StampRequest::Mode::CutOut) {
        // Alpha only; few targets use it, the plain loop is exact and cheap enough.
        int cleared = 0;
        const float floorAlpha = static_cast<float>(rq.cutoutTreshold) / 255.0f;
        for (int row = rows.begin; row < rows.end; ++row) {
            const size_t base = static_cast<size_t>(row) * static_cast<size_t>(width);
            uint8_t* p = target.data + PixelIndex(texX + cols.begin, texY + row, target.width);
            for (int col = cols.begin; col < cols.end; ++col, p += 4) {
                float a = ToFloat(p[3]);
                if (!(a > floorAlpha))
                    continue;
                a = std::max(floorAlpha, a - StampAt(stamp, stampCount, base + col).a);
                if (a <= floorAlpha)
                    ++cleared;
                p[3] = ToByte(a);
            }
        }
        return cleared;
    }

    const bool restoreMode = rq.mode == StampRequest::Mode::Restore;
    Span restoreRows = rows;
    if (restoreMode) {
        if (!rq.restore.data)
            return 0;
        const Span rr = Clip(texY, height, rq.restore.height);
        const Span rc = Clip(texX, width, rq.restore.width);
        restoreRows = {std::max(rows.begin, rr.begin), std::min(rows.end, rr.end)};
        cols = {std::max(cols.begin, rc.begin), std::min(cols.end, rc.end)};
        if (restoreRows.begin >= restoreRows.end || cols.begin >= cols.end)
            return 0;
    }

    Prepared& pr = Scratch();
    const size_t rowsN = static_cast<size_t>(restoreRows.end - restoreRows.begin);
    const size_t colsN = static_cast<size_t>(cols.end - cols.begin);
    const size_t n = rowsN * colsN;
    pr.mul.resize(n * 4);
    pr.add.resize(restoreMode ? 0 : n * 4);
    pr.sa.resize(restoreMode ? n : 0);
    pr.spans.assign(rowsN, Span{});
    const bool alphaAdds = rq.modifyAlpha;
    for (size_t ri = 0; ri < rowsN; ++ri) {
        const int row = restoreRows.begin + static_cast<int>(ri);
        const size_t base = static_cast<size_t>(row) * static_cast<size_t>(width);
        int first = -1, last = -1;
        for (size_t ci = 0; ci < colsN; ++ci) {
            Color s = StampAt(stamp, stampCount, base + cols.begin + ci);
            float* m = &pr.mul[(ri * colsN + ci) * 4];
            bool identity;
            if (restoreMode) {
                const float inv = 1.0f - s.a;
                m[0] = m[1] = m[2] = m[3] = inv;
                pr.sa[ri * colsN + ci] = s.a;
                // sa 0: 0 * q + 1 * t is t again.
                identity = s.a == 0.0f;
            } else {
                if (rq.useMultiplyColor)
                    s = Color(s.r * rq.multiplyColor.r, s.g * rq.multiplyColor.g, s.b * rq.multiplyColor.b,
                              s.a * rq.multiplyColor.a);
                float* ad = &pr.add[(ri * colsN + ci) * 4];
                const float inv = 1.0f - s.a;
                ad[0] = s.r * s.a;
                ad[1] = s.g * s.a;
                ad[2] = s.b * s.a;
                m[0] = m[1] = m[2] = inv;
                // Alpha: a + sa, written as sa + 1 * a (exact), or a unchanged.
                ad[3] = alphaAdds ? s.a : 0.0f;
                m[3] = 1.0f;
                identity = ad[0] == 0.0f && ad[1] == 0.0f && ad[2] == 0.0f && inv == 1.0f && ad[3] == 0.0f;
            }
            if (!identity) {
                if (first < 0)
                    first = static_cast<int>(ci);
                last = static_cast<int>(ci);
            }
        }
        if (first >= 0)
            pr.spans[ri] = {first, last + 1};
    }

    const bool alphaNeedsVisible = !restoreMode && rq.modifyAlpha && !rq.drawOnEmpty;
    const bool vector = FastUsesVectorKernel();
    for (size_t ri = 0; ri < rowsN; ++ri) {
        const Span sp = pr.spans[ri];
        if (sp.begin >= sp.end)
            continue;
        const int row = restoreRows.begin + static_cast<int>(ri);
        const int x0 = texX + cols.begin + sp.begin;
        const int y = texY + row;
        uint8_t* dst = target.data + PixelIndex(x0, y, target.width);
        const size_t off = ri * colsN + static_cast<size_t>(sp.begin);
        const float* add = restoreMode ? nullptr : &pr.add[off * 4];
        const float* mul = &pr.mul[off * 4];
        const float* sa = restoreMode ? &pr.sa[off] : nullptr;
        const uint8_t* restore =
            restoreMode ? rq.restore.data + PixelIndex(x0, y, rq.restore.width) : nullptr;
        const int count = sp.end - sp.begin;
#if STAMPBLIT_X86
        if (vector) {
            VectorRow(dst, add, mul, restore, sa, count, alphaNeedsVisible);
            continue;
        }
#endif
        (void)vector;
        ScalarRow(dst, add, mul, restore, sa, count, alphaNeedsVisible);
    }
    return 0;
}

void StampBlit::Image(RgbaView target, const Color32* pixels, size_t pixelCount, int texX, int texY, int width,
                      int height, const ImageRequest& rq) {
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
