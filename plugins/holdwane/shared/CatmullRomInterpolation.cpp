// Catmull-Rom interpolation of the sample-rate converter, eight outputs at a time.
#include "CatmullRomInterpolation.h"

#include "IppSimd.h"

#include <cstdint>
#include <cstring>

namespace libFX {

namespace {

using namespace ippsimd;

typedef double Double4 __attribute__((vector_size(32)));
typedef int64_t Long4 __attribute__((vector_size(32)));
typedef int32_t Int4 __attribute__((vector_size(16)));

// Catmull-Rom cubic through y0 .. y3 at t between y1 and y2; the same arithmetic for one value and
// for vectors, so an output gets the same bits whichever path computes it.
template <typename Value> IPP_SIMD_INLINE Value catmullRom(Value y0, Value y1, Value y2, Value y3, Value t)
{
    return y1 + t * (0.5f * (y2 - y0) +
                     t * ((y0 + 2.0f * y2) + 0.5f * (t * (3.0f * (y1 - y2) - y0 + y3) - (5.0f * y1 + y3))));
}

// The whole number at or below each position (positions are small and positive): rounding by
// adding and removing 2^52, one down where that rounded up. No int-to-double conversion, which
// would cost shuffles.
IPP_SIMD_INLINE Double4 wholePart(Double4 position)
{
    const Double4 nearest = (position + 0x1p52) - 0x1p52;
    const Long4 roundedUp = nearest > position;
    return nearest - (Double4)(roundedUp & (Long4)(Double4{} + 1.0));
}

// Eight outputs of one channel from the samples around the given history indices, at the
// fractions t: one load of four samples per output, transposed into y0 .. y3.
IPP_SIMD_INLINE Float8 interpolateEight(const float* history, const int32_t* index, Float8 t)
{
    auto around = [history, index](int lane) IPP_SIMD_LAMBDA {
        return __builtin_shufflevector(load(history + index[lane] - 1, 4),
                                       load(history + index[lane + 4] - 1, 4), 0, 1, 2, 3, 4, 5, 6, 7);
    };
    const Float8 a0 = around(0), a1 = around(1), a2 = around(2), a3 = around(3);
    const Float8 low01 = __builtin_shufflevector(a0, a1, 0, 8, 1, 9, 4, 12, 5, 13);
    const Float8 high01 = __builtin_shufflevector(a0, a1, 2, 10, 3, 11, 6, 14, 7, 15);
    const Float8 low23 = __builtin_shufflevector(a2, a3, 0, 8, 1, 9, 4, 12, 5, 13);
    const Float8 high23 = __builtin_shufflevector(a2, a3, 2, 10, 3, 11, 6, 14, 7, 15);
    return catmullRom(__builtin_shufflevector(low01, low23, 0, 1, 8, 9, 4, 5, 12, 13),
                      __builtin_shufflevector(low01, low23, 2, 3, 10, 11, 6, 7, 14, 15),
                      __builtin_shufflevector(high01, high23, 0, 1, 8, 9, 4, 5, 12, 13),
                      __builtin_shufflevector(high01, high23, 2, 3, 10, 11, 6, 7, 14, 15), t);
}

// The history indices and fractions of eight outputs numbered from base on (a number above last
// counts as last): positions start + number x step.
IPP_SIMD_INLINE Float8 positionsOf(double base, double last, double start, double step, int32_t* index)
{
    const Double4 lowNumbers = base + Double4{0, 1, 2, 3};
    const Double4 highNumbers = base + Double4{4, 5, 6, 7};
    const Double4 low = start + (Double4)(lowNumbers > last ? last : lowNumbers) * step;
    const Double4 high = start + (Double4)(highNumbers > last ? last : highNumbers) * step;
    const Int4 lowIndex = __builtin_convertvector(low, Int4);
    const Int4 highIndex = __builtin_convertvector(high, Int4);
    std::memcpy(index, &lowIndex, sizeof lowIndex);
    std::memcpy(index + 4, &highIndex, sizeof highIndex);
    return __builtin_shufflevector(__builtin_convertvector(low - wholePart(low), Float4),
                                   __builtin_convertvector(high - wholePart(high), Float4), 0, 1, 2, 3, 4, 5,
                                   6, 7);
}

IPP_SIMD_INLINE void storeLanes(float* out, Float8 value, int lanes)
{
    if (lanes >= kLanes) {
        store(out, value);
    } else if (lanes > 0) {
        std::memcpy(out, &value, sizeof(float) * lanes);
    }
}

// Sixteen outputs of both channels at a time, so four independent chains of work overlap. Lanes
// past count repeat the last output and are not stored, so nothing beyond the block is read and
// every output takes the same path.
IPP_SIMD_INLINE void interpolateByLoads(const float* firstHistory, const float* secondHistory, double start,
                                        double step, int first, int count, float* firstOut, float* secondOut)
{
    const double last = first + count - 1;
    double base = first;
    int j = 0;
    for (; j + kLanes < count; j += 2 * kLanes, base += 2 * kLanes) {
        int32_t index[2 * kLanes];
        const Float8 t0 = positionsOf(base, last, start, step, index);
        const Float8 t1 = positionsOf(base + kLanes, last, start, step, index + kLanes);
        // Read back from memory: cheaper than taking the lanes out of the vectors one by one.
        asm("" : "+m"(index));
        const Float8 a0 = interpolateEight(firstHistory, index, t0);
        const Float8 a1 = interpolateEight(firstHistory, index + kLanes, t1);
        storeLanes(firstOut + j, a0, count - j);
        storeLanes(firstOut + j + kLanes, a1, count - j - kLanes);
        if (secondHistory != nullptr) {
            const Float8 b0 = interpolateEight(secondHistory, index, t0);
            const Float8 b1 = interpolateEight(secondHistory, index + kLanes, t1);
            storeLanes(secondOut + j, b0, count - j);
            storeLanes(secondOut + j + kLanes, b1, count - j - kLanes);
        }
    }
    if (j < count) {
        // Eight or fewer left.
        int32_t index[kLanes];
        const Float8 t = positionsOf(base, last, start, step, index);
        asm("" : "+m"(index));
        storeLanes(firstOut + j, interpolateEight(firstHistory, index, t), count - j);
        if (secondHistory != nullptr) {
            storeLanes(secondOut + j, interpolateEight(secondHistory, index, t), count - j);
        }
    }
}

#if defined(__clang__) || defined(IPP_SIMD_BASELINE_ONLY)

void interpolateInVectors(const float* firstHistory, const float* secondHistory, double start, double step,
                          int first, int count, float* firstOut, float* secondOut)
{
    interpolateByLoads(firstHistory, secondHistory, start, step, first, count, firstOut, secondOut);
}

#else

// Steps up to 4/7 (upsampling by 1.75 or more): eight outputs' positions lie within four samples
// of the first one's, so the eight samples from the first one's on hold all their samples and a
// permute picks each output's four: the same values and arithmetic as interpolateByLoads, so the
// same bits, without a load per output.
constexpr double kLargestWindowStep = 4.0 / 7.0;

__attribute__((target("avx2"))) void interpolateByWindow(const float* firstHistory,
                                                         const float* secondHistory, double start,
                                                         double step, int first, int count, float* firstOut,
                                                         float* secondOut)
{
    const __m256d startVector = _mm256_set1_pd(start);
    const __m256d stepVector = _mm256_set1_pd(step);
    const __m256d last = _mm256_set1_pd(first + count - 1);
    double base = first;
    for (int j = 0; j < count; j += kLanes, base += kLanes) {
        const __m256d low = _mm256_add_pd(
            startVector,
            _mm256_mul_pd(
                _mm256_min_pd(_mm256_add_pd(_mm256_set1_pd(base), _mm256_setr_pd(0, 1, 2, 3)), last),
                stepVector));
        const __m256d high = _mm256_add_pd(
            startVector,
            _mm256_mul_pd(
                _mm256_min_pd(_mm256_add_pd(_mm256_set1_pd(base), _mm256_setr_pd(4, 5, 6, 7)), last),
                stepVector));
        const __m128i lowIndex = _mm256_cvttpd_epi32(low);
        const int firstIndex = _mm_cvtsi128_si32(lowIndex);
        const __m256i offset = _mm256_sub_epi32(_mm256_set_m128i(_mm256_cvttpd_epi32(high), lowIndex),
                                                _mm256_set1_epi32(firstIndex));
        const Float8 t = (Float8)_mm256_set_m128(
            _mm256_cvtpd_ps(
                _mm256_sub_pd(high, _mm256_round_pd(high, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC))),
            _mm256_cvtpd_ps(
                _mm256_sub_pd(low, _mm256_round_pd(low, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC))));
        const __m256i tap1 = _mm256_add_epi32(offset, _mm256_set1_epi32(1));
        const __m256i tap2 = _mm256_add_epi32(offset, _mm256_set1_epi32(2));
        const __m256i tap3 = _mm256_add_epi32(offset, _mm256_set1_epi32(3));
        for (int channel = 0; channel < 2; ++channel) {
            const float* history = channel == 0 ? firstHistory : secondHistory;
            if (history == nullptr) {
                break;
            }
            const __m256 window = _mm256_loadu_ps(history + firstIndex - 1);
            const Float8 result = catmullRom((Float8)_mm256_permutevar8x32_ps(window, offset),
                                             (Float8)_mm256_permutevar8x32_ps(window, tap1),
                                             (Float8)_mm256_permutevar8x32_ps(window, tap2),
                                             (Float8)_mm256_permutevar8x32_ps(window, tap3), t);
            storeLanes((channel == 0 ? firstOut : secondOut) + j, result, count - j);
        }
    }
}

__attribute__((target("default"))) void interpolateInVectors(const float* firstHistory,
                                                             const float* secondHistory, double start,
                                                             double step, int first, int count,
                                                             float* firstOut, float* secondOut)
{
    interpolateByLoads(firstHistory, secondHistory, start, step, first, count, firstOut, secondOut);
}

__attribute__((target("avx2"))) void interpolateInVectors(const float* firstHistory,
                                                          const float* secondHistory, double start,
                                                          double step, int first, int count, float* firstOut,
                                                          float* secondOut)
{
    if (step <= kLargestWindowStep) {
        interpolateByWindow(firstHistory, secondHistory, start, step, first, count, firstOut, secondOut);
    } else {
        interpolateByLoads(firstHistory, secondHistory, start, step, first, count, firstOut, secondOut);
    }
}

#endif

}   // namespace

void interpolateCatmullRom(const float* firstHistory, const float* secondHistory, double start, double step,
                           int first, int count, float* firstOut, float* secondOut)
{
    interpolateInVectors(firstHistory, secondHistory, start, step, first, count, firstOut, secondOut);
}

}   // namespace libFX
