// Reduction of an image by a whole factor k for the zoomed-out view, and the
// same with the marks composed over the picture.
//
// Target pixel (x, y) averages the source block of columns x*k ... x*k + k - 1
// and rows y*k ... y*k + k - 1, as far as that block lies inside the source:
// the sum divided by the number of those pixels, truncated (127.5 -> 127). A
// block wholly outside the source gives 0 (black). Blocks are anchored at
// source column 0 and row 0 (the bottom row), so the picture's topmost
// height mod k rows are never shown, and every target column up to the
// target's full stride is written.
//
// Each target row sums its k source rows column by column and then the k
// column sums of each block; factors 2, 3, 4 and 8 over whole blocks have
// vectorised forms (SSE2; AVX2 for factors 2, 3, 4 and 8 and AVX-512 for
// factor 3 where the processor has them) that give the same integers.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define RUVEL_REDUCTION_AVX2 1
#endif

#include "image_store.h"
#include "reduction_instructions.h"
#include "work_pool.h"

namespace rv {
namespace {

// Exact floor(s / d) for 0 <= s <= 255 * d, by a multiply and a shift where
// that is exact (d < 65536: the error s * (M - 2^40 / d) / 2^40 stays below
// 1 / d), by a shift for powers of two, and by division otherwise.
class Divider {
public:
    explicit Divider(uint64_t d) : d_(d) {
        if ((d & (d - 1)) == 0) {
            shift_ = static_cast<int>(__builtin_ctzll(d));
            kind_ = Kind::Shift;
        } else if (d < 65536) {
            mul_ = (uint64_t{1} << 40) / d + 1;
            kind_ = Kind::Multiply;
        }
    }
    uint8_t operator()(uint64_t s) const {
        switch (kind_) {
            case Kind::Shift:
                return static_cast<uint8_t>(s >> shift_);
            case Kind::Multiply:
                return static_cast<uint8_t>((s * mul_) >> 40);
            case Kind::Divide:
                break;
        }
        return static_cast<uint8_t>(s / d_);
    }

private:
    enum class Kind { Shift, Multiply, Divide };
    Kind kind_ = Kind::Divide;
    uint64_t d_;
    uint64_t mul_ = 0;
    int shift_ = 0;
};

// The source as the reduction sees it: one image, or the darker of picture and
// marker at every pixel (both addressed with the picture's stride).
struct Source {
    const uint8_t* pixels;
    const uint8_t* marker;  // null for a plain reduction
    int64_t stride;
    int64_t height;

    const uint8_t* row(int64_t y) const { return pixels + y * stride; }
    const uint8_t* markerRow(int64_t y) const { return marker + y * stride; }
};

// acc[i] = (or +=) source row y's pixel i, for i < n.
template <class Acc, bool Compose>
void accumulateRow(const Source& src, int64_t y, int64_t n, Acc* acc, bool first) {
    const uint8_t* p = src.row(y);
    const uint8_t* m = Compose ? src.markerRow(y) : nullptr;
    int64_t i = 0;
#if defined(__SSE2__)
    if constexpr (sizeof(Acc) == 2) {
        const __m128i zero = _mm_setzero_si128();
        for (; i + 16 <= n; i += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            if constexpr (Compose)
                v = _mm_min_epu8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i)));
            __m128i lo = _mm_unpacklo_epi8(v, zero);
            __m128i hi = _mm_unpackhi_epi8(v, zero);
            auto* a = reinterpret_cast<__m128i*>(acc + i);
            if (!first) {
                lo = _mm_add_epi16(lo, _mm_loadu_si128(a));
                hi = _mm_add_epi16(hi, _mm_loadu_si128(a + 1));
            }
            _mm_storeu_si128(a, lo);
            _mm_storeu_si128(a + 1, hi);
        }
    }
#endif
    for (; i < n; ++i) {
        uint8_t v = p[i];
        if constexpr (Compose) v = std::min(v, m[i]);
        acc[i] = first ? Acc{v} : static_cast<Acc>(acc[i] + v);
    }
}

// One target row from `rows` source rows starting at y0 (1 <= rows <= k),
// through column sums held in `acc` (at least min(source stride, target
// stride * k) elements).
template <class Acc, bool Compose>
void reduceRowGeneric(const Source& src, int64_t y0, int64_t rows, int64_t k, uint8_t* out,
                      int64_t targetStride, Acc* acc) {
    const int64_t used = std::min(src.stride, targetStride * k);
    for (int64_t r = 0; r < rows; ++r) accumulateRow<Acc, Compose>(src, y0 + r, used, acc, r == 0);

    const int64_t fullCols = std::min(targetStride, src.stride / k);
    const Divider full(static_cast<uint64_t>(rows * k));
    const Acc* a = acc;
    int64_t x = 0;
    for (; x < fullCols; ++x, a += k) {
        uint64_t s = 0;
        for (int64_t j = 0; j < k; ++j) s += a[j];
        out[x] = full(s);
    }
    if (x < targetStride && x * k < src.stride) {  // the block cut by the right edge
        const int64_t cols = src.stride - x * k;
        uint64_t s = 0;
        for (int64_t j = 0; j < cols; ++j) s += a[j];
        out[x] = static_cast<uint8_t>(s / static_cast<uint64_t>(rows * cols));
        ++x;
    }
    std::memset(out + x, 0, static_cast<std::size_t>(targetStride - x));
}

#if defined(__SSE2__)
// 16 source pixels from offset `at` of a picture row (and its marker row).
template <bool Compose>
inline __m128i loadPixels(const uint8_t* p, const uint8_t* m, int64_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    if constexpr (!Compose) return v;
    return _mm_min_epu8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + at)));
}

// Sums of adjacent byte pairs as eight 16-bit lanes.
inline __m128i pairSums(__m128i v) {
    const __m128i low = _mm_and_si128(v, _mm_set1_epi16(0x00FF));
    return _mm_add_epi16(low, _mm_srli_epi16(v, 8));
}

// Target columns [x, cols) of one whole-block row at k = 2, 3, 4 or 8, 16 at a
// time; returns the first column not done (the rest go through the scalar
// path).
template <int K, bool Compose>
int64_t reduceRowVector(const Source& src, int64_t y0, int64_t cols, uint8_t* out, int64_t x) {
    const uint8_t* p[K];
    const uint8_t* m[K];
    for (int r = 0; r < K; ++r) {
        p[r] = src.row(y0 + r);
        m[r] = Compose ? src.markerRow(y0 + r) : nullptr;
    }
    // Source bytes one group of 16 target pixels reads (k = 3 reads 4 past).
    constexpr int64_t kReads = K == 3 ? 52 : 16 * K;
    for (; x + 16 <= cols && x * K + kReads <= src.stride; x += 16) {
        const int64_t s0 = x * K;
        if constexpr (K == 2) {
            __m128i lo = _mm_setzero_si128(), hi = _mm_setzero_si128();
            for (int r = 0; r < 2; ++r) {
                lo = _mm_add_epi16(lo, pairSums(loadPixels<Compose>(p[r], m[r], s0)));
                hi = _mm_add_epi16(hi, pairSums(loadPixels<Compose>(p[r], m[r], s0 + 16)));
            }
            const __m128i q = _mm_packus_epi16(_mm_srli_epi16(lo, 2), _mm_srli_epi16(hi, 2));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), q);
        } else if constexpr (K == 4) {
            // Four groups of 16 source bytes, 4 target pixels each.
            __m128i g[4] = {};
            for (int r = 0; r < 4; ++r)
                for (int i = 0; i < 4; ++i)
                    g[i] =
                        _mm_add_epi16(g[i], pairSums(loadPixels<Compose>(p[r], m[r], s0 + 16 * i)));
            __m128i q[4];
            const __m128i low16 = _mm_set1_epi32(0xFFFF);
            for (int i = 0; i < 4; ++i) {
                const __m128i quads =
                    _mm_add_epi32(_mm_and_si128(g[i], low16), _mm_srli_epi32(g[i], 16));
                q[i] = _mm_srli_epi32(quads, 4);
            }
            const __m128i w =
                _mm_packus_epi16(_mm_packs_epi32(q[0], q[1]), _mm_packs_epi32(q[2], q[3]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), w);
        } else if constexpr (K == 3) {
            // Bytes 0-7 and 6-13 of a 16-byte load side by side put a block
            // start at the bottom of each 64-bit half; masked _mm_sad_epu8
            // sums bytes 0-2 (blocks x, x + 2) and bytes 3-5 (blocks x + 1,
            // x + 3) of each half.
            const __m128i zero = _mm_setzero_si128();
            const __m128i first = _mm_set1_epi64x(0x0000000000FFFFFF);
            const __m128i second = _mm_set1_epi64x(0x0000FFFFFF000000);
            __m128i quads[4];
            for (int i = 0; i < 4; ++i) {
                __m128i a = zero, b = zero;
                for (int r = 0; r < 3; ++r) {
                    const __m128i w = loadPixels<Compose>(p[r], m[r], s0 + 12 * i);
                    const __m128i v = _mm_unpacklo_epi64(w, _mm_srli_si128(w, 6));
                    a = _mm_add_epi64(a, _mm_sad_epu8(_mm_and_si128(v, first), zero));
                    b = _mm_add_epi64(b, _mm_sad_epu8(_mm_and_si128(v, second), zero));
                }
                quads[i] = _mm_or_si128(a, _mm_slli_epi64(b, 32));  // blocks x .. x + 3
            }
            // Sums are at most 2295, so floor(s / 9) = (s * 7282) >> 16 exactly.
            const __m128i nine = _mm_set1_epi16(7282);
            const __m128i lo = _mm_mulhi_epu16(_mm_packs_epi32(quads[0], quads[1]), nine);
            const __m128i hi = _mm_mulhi_epu16(_mm_packs_epi32(quads[2], quads[3]), nine);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
        } else {
            static_assert(K == 8);
            // _mm_sad_epu8 against zero sums each 8-byte half into a 64-bit lane.
            const __m128i zero = _mm_setzero_si128();
            __m128i g[8] = {};
            for (int r = 0; r < 8; ++r)
                for (int i = 0; i < 8; ++i)
                    g[i] = _mm_add_epi64(
                        g[i], _mm_sad_epu8(loadPixels<Compose>(p[r], m[r], s0 + 16 * i), zero));
            __m128i w[4];
            for (int i = 0; i < 4; ++i)
                w[i] =
                    _mm_packs_epi32(_mm_srli_epi64(g[2 * i], 6), _mm_srli_epi64(g[2 * i + 1], 6));
            const __m128i q =
                _mm_packus_epi16(_mm_packs_epi32(w[0], w[1]), _mm_packs_epi32(w[2], w[3]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), q);
        }
    }
    return x;
}
#endif

#if defined(RUVEL_REDUCTION_AVX2)
// 32 source pixels from offset `at` of a picture row (and its marker row).
template <bool Compose>
__attribute__((target("avx2"))) inline __m256i loadPixels32(const uint8_t* p, const uint8_t* m,
                                                            int64_t at) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at));
    if constexpr (Compose)
        v = _mm256_min_epu8(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + at)));
    return v;
}

// Sums vector v of `pairs` (16 pair sums) plus the same 16 byte pairs of the
// row `p` (and its marker row).
template <bool Compose>
__attribute__((target("avx2"))) inline __m256i withRow(const uint16_t* pairs, const uint8_t* p,
                                                       const uint8_t* m, int64_t v) {
    const __m256i sums = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs) + v);
    return _mm256_add_epi16(
        sums, _mm256_maddubs_epi16(loadPixels32<Compose>(p, m, 32 * v), _mm256_set1_epi8(1)));
}

// Factors 2, 4 and 8 with 32 target pixels at a time. The k source rows lie
// one after the other in memory and are read so, row by row, as one stream,
// which the processor's prefetching keeps far ahead of (reading them side by
// side, a few bytes of each in turn, runs at about half the speed): each
// row's byte pairs are summed by _mm256_maddubs_epi16 against ones (at most
// 510) and added into `pairs` (at most 8 * 510, so 16 bits hold them); the
// last row's are added on the way out, where each block's k / 2 pair sums
// are added, shifted and packed. `pairs` has room for cols * k / 2 sums.
// Returns the first column not done.
template <int K, bool Compose>
__attribute__((target("avx2"))) int64_t reduceRowPairsAvx2(const Source& src, int64_t y0,
                                                           int64_t cols, uint8_t* out,
                                                           uint16_t* pairs) {
    static_assert(K == 2 || K == 4 || K == 8);
    const int64_t whole = cols / 32 * 32;
    const int64_t n = whole * K / 2;  // pair sums per row, a multiple of 16
    const __m256i ones8 = _mm256_set1_epi8(1);
    for (int r = 0; r < K - 1; ++r) {
        const uint8_t* p = src.row(y0 + r);
        const uint8_t* m = Compose ? src.markerRow(y0 + r) : nullptr;
        auto* sums = reinterpret_cast<__m256i*>(pairs);
        for (int64_t j = 0; j < n; j += 16, ++sums) {
            __m256i v = _mm256_maddubs_epi16(loadPixels32<Compose>(p, m, 2 * j), ones8);
            if (r > 0) v = _mm256_add_epi16(v, _mm256_loadu_si256(sums));
            _mm256_storeu_si256(sums, v);
        }
    }
    const uint8_t* last = src.row(y0 + K - 1);
    const uint8_t* lastMarks = Compose ? src.markerRow(y0 + K - 1) : nullptr;
    int64_t v = 0;  // the next vector of 16 pair sums
    if constexpr (K == 2) {
        for (int64_t x = 0; x < whole; x += 32) {
            const __m256i lo = _mm256_srli_epi16(withRow<Compose>(pairs, last, lastMarks, v++), 2);
            const __m256i hi = _mm256_srli_epi16(withRow<Compose>(pairs, last, lastMarks, v++), 2);
            // The pack works within 128-bit lanes: reorder its 64-bit quarters.
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(out + x),
                _mm256_permute4x64_epi64(_mm256_packus_epi16(lo, hi), _MM_SHUFFLE(3, 1, 2, 0)));
        }
    } else {
        // Eight blocks' sums as 32-bit lanes in order, four times, then
        // packed: the lane-wise packs leave groups of four in the order 0,
        // 2, 4, 6, 1, 3, 5, 7, put right by one cross-lane permute.
        const __m256i ones16 = _mm256_set1_epi16(1);
        const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
        const __m256i halves = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
        for (int64_t x = 0; x < whole; x += 32) {
            __m256i eight[4];
            for (int i = 0; i < 4; ++i) {
                if constexpr (K == 4) {
                    eight[i] = _mm256_srli_epi32(
                        _mm256_madd_epi16(withRow<Compose>(pairs, last, lastMarks, v++), ones16),
                        4);
                } else {
                    // Half blocks of blocks 0-3 and 4-7; the add of neighbours
                    // gives blocks 0, 1, 4, 5 | 2, 3, 6, 7.
                    const __m256i a =
                        _mm256_madd_epi16(withRow<Compose>(pairs, last, lastMarks, v++), ones16);
                    const __m256i b =
                        _mm256_madd_epi16(withRow<Compose>(pairs, last, lastMarks, v++), ones16);
                    eight[i] = _mm256_srli_epi32(
                        _mm256_permutevar8x32_epi32(_mm256_hadd_epi32(a, b), halves), 6);
                }
            }
            const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(eight[0], eight[1]),
                                                       _mm256_packs_epi32(eight[2], eight[3]));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                                _mm256_permutevar8x32_epi32(packed, order));
        }
    }
    return whole;
}

// The halves (a + b, c) of 8 blocks of factor 3 from source offset `at` of
// one row (and its marker row), as 16-bit lanes: a cross-lane permute of 32
// source bytes puts bytes 0-15 in the low lane and 12-27 in the high one, so
// each lane starts with four blocks' 12 bytes, spread by a byte shuffle to
// (a, b, c, 0) per block; _mm256_maddubs_epi16 against ones adds a and b.
// Reads 8 bytes past the 24 used.
template <bool Compose>
__attribute__((target("avx2"))) inline __m256i blockHalves3Avx2(const uint8_t* p, const uint8_t* m,
                                                                int64_t at) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6);
    const __m256i spread =
        _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                         0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i w = _mm256_permutevar8x32_epi32(loadPixels32<Compose>(p, m, at), lanes);
    return _mm256_maddubs_epi16(_mm256_shuffle_epi8(w, spread), _mm256_set1_epi8(1));
}

// Factor 3 with 32 target pixels at a time, the rows read one after another
// as for factors 2, 4 and 8: the first two rows' block halves are added
// into `halves` (room for 2 * cols), the last row's on the way out, where
// _mm256_madd_epi16 against ones adds the two halves of each block (at most
// 2295). The lane-wise packs leave groups of four results in the order 0, 2,
// 4, 6, 1, 3, 5, 7, put right by one more permute. Returns the first column
// not done.
template <bool Compose>
__attribute__((target("avx2"))) int64_t reduceRow3Avx2(const Source& src, int64_t y0, int64_t cols,
                                                       uint8_t* out, uint16_t* halves) {
    // 32 target pixels read 96 source bytes and 8 past them.
    int64_t whole = cols / 32 * 32;
    while (whole > 0 && whole * 3 + 8 > src.stride) whole -= 32;
    const int64_t vectors = whole / 8;  // 8 blocks each
    auto* kept = reinterpret_cast<__m256i*>(halves);
    for (int r = 0; r < 2; ++r) {
        const uint8_t* p = src.row(y0 + r);
        const uint8_t* m = Compose ? src.markerRow(y0 + r) : nullptr;
        for (int64_t v = 0; v < vectors; ++v) {
            __m256i h = blockHalves3Avx2<Compose>(p, m, 24 * v);
            if (r > 0) h = _mm256_add_epi16(h, _mm256_loadu_si256(kept + v));
            _mm256_storeu_si256(kept + v, h);
        }
    }
    const uint8_t* last = src.row(y0 + 2);
    const uint8_t* lastMarks = Compose ? src.markerRow(y0 + 2) : nullptr;
    const __m256i ones16 = _mm256_set1_epi16(1);
    const __m256i nine = _mm256_set1_epi16(7282);  // floor(s / 9) = (s * 7282) >> 16, s <= 2295
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    for (int64_t x = 0, v = 0; x < whole; x += 32) {
        __m256i sums[4];
        for (int i = 0; i < 4; ++i, ++v)
            sums[i] = _mm256_madd_epi16(
                _mm256_add_epi16(_mm256_loadu_si256(kept + v),
                                 blockHalves3Avx2<Compose>(last, lastMarks, 24 * v)),
                ones16);
        const __m256i lo = _mm256_mulhi_epu16(_mm256_packs_epi32(sums[0], sums[1]), nine);
        const __m256i hi = _mm256_mulhi_epu16(_mm256_packs_epi32(sums[2], sums[3]), nine);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_permutevar8x32_epi32(_mm256_packus_epi16(lo, hi), order));
    }
    return whole;
}

#define RUVEL_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// The halves (a + b, c) of 16 blocks of factor 3 from source offset `at` of
// one row (and its marker row), as 16-bit lanes: one byte permute spreads
// the 48 bytes to (a, b, c, 0) per block, _mm512_maddubs_epi16 against ones
// adds a and b. Masked loads read exactly the 48 bytes used.
template <bool Compose>
RUVEL_AVX512 inline __m512i blockHalves3Avx512(const uint8_t* p, const uint8_t* m, int64_t at,
                                               __m512i spread) {
    const __mmask64 notFourth = 0x7777777777777777ULL;
    const __mmask64 used = 0x0000FFFFFFFFFFFFULL;
    __m512i v = _mm512_maskz_loadu_epi8(used, p + at);
    if constexpr (Compose) v = _mm512_min_epu8(v, _mm512_maskz_loadu_epi8(used, m + at));
    return _mm512_maddubs_epi16(_mm512_maskz_permutexvar_epi8(notFourth, spread, v),
                                _mm512_set1_epi8(1));
}

// Factor 3 with 32 target pixels at a time, where the processor has AVX-512
// with byte permutes, the rows read one after another as in the AVX2 form
// (`halves` has room for 2 * cols). Returns the first column not done.
template <bool Compose>
RUVEL_AVX512 int64_t reduceRow3Avx512(const Source& src, int64_t y0, int64_t cols, uint8_t* out,
                                      uint16_t* halves) {
    alignas(64) uint8_t indexBytes[64];
    for (int j = 0; j < 64; ++j)
        indexBytes[j] = static_cast<uint8_t>(j % 4 == 3 ? 0 : 3 * (j / 4) + j % 4);
    const __m512i spread = _mm512_load_si512(indexBytes);
    int64_t whole = cols / 32 * 32;
    while (whole > 0 && whole * 3 > src.stride) whole -= 32;
    const int64_t vectors = whole / 16;  // 16 blocks each
    auto* kept = reinterpret_cast<__m512i*>(halves);
    for (int r = 0; r < 2; ++r) {
        const uint8_t* p = src.row(y0 + r);
        const uint8_t* m = Compose ? src.markerRow(y0 + r) : nullptr;
        for (int64_t v = 0; v < vectors; ++v) {
            __m512i h = blockHalves3Avx512<Compose>(p, m, 48 * v, spread);
            if (r > 0) h = _mm512_add_epi16(h, _mm512_loadu_si512(kept + v));
            _mm512_storeu_si512(kept + v, h);
        }
    }
    const uint8_t* last = src.row(y0 + 2);
    const uint8_t* lastMarks = Compose ? src.markerRow(y0 + 2) : nullptr;
    const __m256i nine = _mm256_set1_epi16(7282);  // floor(s / 9) = (s * 7282) >> 16, s <= 2295
    // The sums of 16 blocks in order: each block's halves added by
    // _mm512_madd_epi16, then narrowed (zero-masked: the plain narrowing
    // trips GCC's uninitialised-value warning).
    const auto blockSums = [&](int64_t v) RUVEL_AVX512 {
        const __m512i h =
            _mm512_add_epi16(_mm512_loadu_si512(kept + v),
                             blockHalves3Avx512<Compose>(last, lastMarks, 48 * v, spread));
        return _mm512_maskz_cvtepi32_epi16(0xFFFF, _mm512_madd_epi16(h, _mm512_set1_epi16(1)));
    };
    for (int64_t x = 0, v = 0; x < whole; x += 32, v += 2) {
        const __m256i lo = _mm256_mulhi_epu16(blockSums(v), nine);
        const __m256i hi = _mm256_mulhi_epu16(blockSums(v + 1), nine);
        // The pack works within 128-bit lanes: reorder its 64-bit quarters.
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(out + x),
            _mm256_permute4x64_epi64(_mm256_packus_epi16(lo, hi), _MM_SHUFFLE(3, 1, 2, 0)));
    }
    return whole;
}
#endif

ReductionInstructions processorInstructions() {
#if defined(RUVEL_REDUCTION_AVX2)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi"))
        return ReductionInstructions::Avx512;
    if (__builtin_cpu_supports("avx2")) return ReductionInstructions::Avx2;
#endif
#if defined(__SSE2__)
    return ReductionInstructions::Sse2;
#else
    return ReductionInstructions::Portable;
#endif
}

std::atomic<ReductionInstructions> instructionLimit{ReductionInstructions::Avx512};

std::atomic<int> bandsWanted{0};

ReductionInstructions usableInstructions() {
    return std::min(BestReductionInstructions(), instructionLimit.load(std::memory_order_relaxed));
}

// Sum of n source pixels of row y from column x.
template <bool Compose>
uint32_t blockRowSum(const Source& src, int64_t y, int64_t x, int64_t n) {
    const uint8_t* p = src.row(y) + x;
    uint32_t s = 0;
    if constexpr (Compose) {
        const uint8_t* m = src.markerRow(y) + x;
        for (int64_t j = 0; j < n; ++j) s += std::min(p[j], m[j]);
    } else {
        for (int64_t j = 0; j < n; ++j) s += p[j];
    }
    return s;
}

// The whole-block columns of a row with all k rows present, then the rest of
// the row. Columns done by a vectorised form are skipped by the generic pass.
// `sums` (or null) has room for 16-bit partial sums of the row's whole
// blocks, k / 2 a block (2 at factor 3).
template <bool Compose>
bool reduceRowFast(const Source& src, int64_t y0, int64_t k, uint8_t* out, int64_t targetStride,
                   ReductionInstructions use, uint16_t* sums) {
#if defined(__SSE2__)
    if (use == ReductionInstructions::Portable) return false;
    const int64_t fullCols = std::min(targetStride, src.stride / k);
    int64_t done = 0;
#if defined(RUVEL_REDUCTION_AVX2)
    if (k == 3 && sums != nullptr && use >= ReductionInstructions::Avx512)
        done = reduceRow3Avx512<Compose>(src, y0, fullCols, out, sums);
    if (done == 0 && use >= ReductionInstructions::Avx2) {
        if (sums != nullptr) {
            if (k == 2) done = reduceRowPairsAvx2<2, Compose>(src, y0, fullCols, out, sums);
            if (k == 4) done = reduceRowPairsAvx2<4, Compose>(src, y0, fullCols, out, sums);
            if (k == 8) done = reduceRowPairsAvx2<8, Compose>(src, y0, fullCols, out, sums);
        }
        if (k == 3 && sums != nullptr) done = reduceRow3Avx2<Compose>(src, y0, fullCols, out, sums);
    }
#endif
    if (k == 2) done = reduceRowVector<2, Compose>(src, y0, fullCols, out, done);
    if (k == 3) done = reduceRowVector<3, Compose>(src, y0, fullCols, out, done);
    if (k == 4) done = reduceRowVector<4, Compose>(src, y0, fullCols, out, done);
    if (k == 8) done = reduceRowVector<8, Compose>(src, y0, fullCols, out, done);
    if (done == 0) return false;
    // The remaining columns: scalar, from the block sums directly.
    const Divider full(static_cast<uint64_t>(k * k));
    int64_t x = done;
    for (; x < fullCols; ++x) {
        uint32_t s = 0;
        for (int64_t r = 0; r < k; ++r) {
            s += blockRowSum<Compose>(src, y0 + r, x * k, k);
        }
        out[x] = full(s);
    }
    if (x < targetStride && x * k < src.stride) {
        const int64_t cols = src.stride - x * k;
        uint32_t s = 0;
        for (int64_t r = 0; r < k; ++r) {
            s += blockRowSum<Compose>(src, y0 + r, x * k, cols);
        }
        out[x] = static_cast<uint8_t>(s / static_cast<uint32_t>(k * cols));
        ++x;
    }
    std::memset(out + x, 0, static_cast<std::size_t>(targetStride - x));
    return true;
#else
    (void)src, (void)y0, (void)k, (void)out, (void)targetStride, (void)use, (void)sums;
    return false;
#endif
}

// Target rows [first, last): each reads only its own k source rows and
// writes only itself, so bands of rows can run on different threads.
template <class Acc, bool Compose>
void reduceRowBand(const Source& src, EngineImage& target, int64_t k, ReductionInstructions use,
                   int32_t first, int32_t last) {
    const int64_t used = std::min(src.stride, int64_t{target.stride} * k);
    std::unique_ptr<Acc[]> acc(new (std::nothrow)
                                   Acc[static_cast<std::size_t>(std::max<int64_t>(used, 1))]);
    if (!acc) return;
    for (int32_t y = first; y < last; ++y) {
        uint8_t* out = target.row(y);
        const int64_t y0 = int64_t{y} * k;
        const int64_t rows = std::clamp<int64_t>(src.height - y0, 0, k);
        if (rows == 0 || src.stride == 0) {
            std::memset(out, 0, static_cast<std::size_t>(target.stride));
            continue;
        }
        // With 16-bit column sums, their room serves the partial sums of the
        // vectorised forms too (fewer than the source columns it holds).
        uint16_t* sums = nullptr;
        if constexpr (sizeof(Acc) == 2) sums = acc.get();
        if (rows == k && reduceRowFast<Compose>(src, y0, k, out, target.stride, use, sums))
            continue;
        reduceRowGeneric<Acc, Compose>(src, y0, rows, k, out, target.stride, acc.get());
    }
}

// Source pixels below which the calling thread does the whole reduction:
// waking a helper costs more than it saves (some microseconds; a core
// reduces about a byte a nanosecond or faster).
constexpr int64_t kMinParallelPixels = int64_t{1} << 21;

// Source pixels a chunk of target rows reads, about: small enough that a
// helper that starts late, or a core taken by another program, leaves
// little for the other thread to wait for; large enough that claiming a
// chunk costs nothing beside reducing it.
constexpr int64_t kChunkPixels = int64_t{1} << 19;

// The target rows cut into chunks that the calling thread and the engine's
// pool share (work_pool.h), or into exactly the bands SetReductionBands asks
// for. The pixels do not depend on the cut.
template <class Acc, bool Compose>
void reduceRows(const Source& src, EngineImage& target, int64_t k, int32_t first, int32_t last) {
    if (last <= first) return;
    const ReductionInstructions use = usableInstructions();
    const int64_t rows = last - first;
    const int64_t read = std::min<int64_t>(src.height, int64_t{last - first} * k) *
                         std::min(src.stride, int64_t{target.stride} * k);
    const int wanted = bandsWanted.load(std::memory_order_relaxed);
    int64_t chunks = 1;
    if (wanted > 0) {
        chunks = wanted;
    } else if (read >= kMinParallelPixels) {
        chunks = read / kChunkPixels;
    }
    chunks = std::clamp<int64_t>(chunks, 1, rows);
    const auto edge = [&](int64_t i) { return static_cast<int32_t>(first + rows * i / chunks); };
    auto chunk = [&](int64_t i) {
        reduceRowBand<Acc, Compose>(src, target, k, use, edge(i), edge(i + 1));
    };
    RunChunks(chunks, chunk);
}

// Target rows [first, last) (the image's own rows, bottom first); all of
// them by default.
template <bool Compose>
void reduce(const Source& src, EngineImage& target, int64_t k, int32_t first = 0,
            int32_t last = -1) {
    if (last < 0) last = target.height;
    // Column sums of up to k rows: 16 bits hold 257 rows of 255.
    if (k <= 257) {
        reduceRows<uint16_t, Compose>(src, target, k, first, last);
    } else if (k <= 16843009) {  // 255 * k < 2^32
        reduceRows<uint32_t, Compose>(src, target, k, first, last);
    } else {
        reduceRows<uint64_t, Compose>(src, target, k, first, last);
    }
}

// Factor 1 of the composition: each target pixel is the darker of picture and
// marker, or black where the target reaches past the picture.
void composeUnreduced(const Source& src, EngineImage& target, int32_t first = 0,
                      int32_t last = -1) {
    if (last < 0) last = target.height;
    const int64_t cols = std::min<int64_t>(src.stride, target.stride);
    for (int32_t y = first; y < last; ++y) {
        uint8_t* out = target.row(y);
        int64_t x = 0;
        if (y < src.height) {
            const uint8_t* p = src.row(y);
            const uint8_t* m = src.markerRow(y);
            for (; x < cols; ++x) out[x] = std::min(p[x], m[x]);
        }
        std::memset(out + x, 0, static_cast<std::size_t>(target.stride - x));
    }
}

}  // namespace

ReductionInstructions BestReductionInstructions() {
    static const ReductionInstructions best = processorInstructions();
    return best;
}

void LimitReductionInstructions(ReductionInstructions limit) {
    instructionLimit.store(limit, std::memory_order_relaxed);
}

void SetReductionBands(int bands) {
    bandsWanted.store(std::max(bands, 0), std::memory_order_relaxed);
}

}  // namespace rv

using rv::EngineImage;

extern "C" {

void RVReductImage(RVImageHandle source, RVImageHandle target, int32_t factor) {
    if (factor < 1) return;
    if (factor == 1) {
        RVCopyImage(source, target);
        return;
    }
    const EngineImage* src = rv::findImage(source);
    EngineImage* dst = rv::findImage(target);
    // The target is written row by row while the source is read: never the
    // same image.
    if (!src || !dst || src == dst || !dst->pixels) return;
    const rv::Source s{src->pixels.get(), nullptr, src->stride, src->pixels ? src->height : 0};
    rv::reduce<false>(s, *dst, factor);
}

void RVComposeAndReductImage(RVImageHandle picture, RVImageHandle marker, RVImageHandle target,
                             int32_t factor) {
    if (factor < 1) return;
    const EngineImage* pic = rv::findImage(picture);
    const EngineImage* mark = rv::findImage(marker);
    EngineImage* dst = rv::findImage(target);
    if (!pic || !mark || !dst || !dst->pixels || dst == pic || dst == mark) return;
    // The marker is read with the picture's stride: it must be the same size.
    if (mark->stride != pic->stride || mark->height != pic->height) return;
    const rv::Source s{pic->pixels.get(), mark->pixels.get(), pic->stride,
                       pic->pixels ? pic->height : 0};
    if (factor == 1) {
        rv::composeUnreduced(s, *dst);
    } else {
        rv::reduce<true>(s, *dst, factor);
    }
}

void RVReductImageRows(RVImageHandle source, RVImageHandle marker, RVImageHandle target,
                       int32_t factor, int32_t firstRow, int32_t rowCount) {
    if (factor < 1) return;
    const EngineImage* src = rv::findImage(source);
    const EngineImage* mark = marker != 0 ? rv::findImage(marker) : nullptr;
    EngineImage* dst = rv::findImage(target);
    if (!src || (marker != 0 && !mark) || !dst || !dst->pixels || dst == src || dst == mark) return;
    if (firstRow < 0 || rowCount <= 0 || rowCount > dst->height - firstRow) return;
    // Rows counted from the top; the image's row 0 is its bottom row.
    const int32_t first = dst->height - firstRow - rowCount;
    const int32_t last = first + rowCount;
    if (mark == nullptr && factor == 1) {
        // RVCopyImage's bytes that fall in these rows.
        if (!src->pixels) return;
        const std::size_t n = std::min(src->byteCount(), dst->byteCount());
        const std::size_t from = static_cast<std::size_t>(first) * dst->stride;
        const std::size_t to = std::min(static_cast<std::size_t>(last) * dst->stride, n);
        if (from < to) std::memcpy(dst->row(first), src->pixels.get() + from, to - from);
        return;
    }
    if (mark != nullptr) {
        if (mark->stride != src->stride || mark->height != src->height) return;
        const rv::Source s{src->pixels.get(), mark->pixels.get(), src->stride,
                           src->pixels ? src->height : 0};
        if (factor == 1)
            rv::composeUnreduced(s, *dst, first, last);
        else
            rv::reduce<true>(s, *dst, factor, first, last);
        return;
    }
    const rv::Source s{src->pixels.get(), nullptr, src->stride, src->pixels ? src->height : 0};
    rv::reduce<false>(s, *dst, factor, first, last);
}

}  // extern "C"
