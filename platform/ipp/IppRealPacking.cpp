// Unpacking a half-length complex spectrum into a real signal's spectrum and packing it back, four
// bins and their four mirror bins at a time, on interleaved complex values.
#include "IppRealPacking.h"

#include "IppSimd.h"

using namespace ippsimd;

namespace {

// Four interleaved complex values in reverse order.
IPP_SIMD_INLINE Float8 reversedComplex(Float8 value)
{
    return __builtin_shufflevector(value, value, 6, 7, 4, 5, 2, 3, 0, 1);
}

IPP_SIMD_INLINE Float8 conjugate(Float8 value)
{
    const Int8 imaginarySigns = {0, INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0, INT32_MIN};
    return floatsOf(bitsOf(value) ^ imaginarySigns);
}

// -i v = (v.im, -v.re) for each complex value.
IPP_SIMD_INLINE Float8 timesMinusI(Float8 value)
{
    const Int8 realSigns = {0, INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0, INT32_MIN};
    return floatsOf(bitsOf(__builtin_shufflevector(value, value, 1, 0, 3, 2, 5, 4, 7, 6)) ^ realSigns);
}

// The pairs k = 1 .. M / 2 with their mirrors M - k: kernel(a, b, wr, wi, low, high) gets
// a = source[k], b = source[M - k] and W^k (real and imaginary part in both lanes of a value) and
// gives destination[k] = low and destination[M - k] = high. Vectors of four pairs go while the low
// block stays below its mirrored block; the middle pairs go one by one (through the same kernel on
// vectors that hold them in their first lanes). Each pair is read before it is written, so the
// destination may be the source.
template <typename Kernel>
IPP_SIMD_INLINE void forEachPair(const float* source, float* destination, int half, const float* twiddleRe,
                                 const float* twiddleIm, Kernel kernel)
{
    constexpr int kPairs = kLanes / 2;
    int k = 1;
    for (; 2 * k + 2 * kPairs - 1 <= half; k += kPairs) {
        const int mirror = half - k - (kPairs - 1);   // first of the four mirror bins in memory
        const Float8 wr =
            __builtin_shufflevector(load(twiddleRe + k, 4), load(twiddleRe + k, 4), 0, 0, 1, 1, 2, 2, 3, 3);
        const Float8 wi =
            __builtin_shufflevector(load(twiddleIm + k, 4), load(twiddleIm + k, 4), 0, 0, 1, 1, 2, 2, 3, 3);
        Float8 low, high;
        kernel(load(source + 2 * k), reversedComplex(load(source + 2 * mirror)), wr, wi, low, high);
        store(destination + 2 * k, low);
        store(destination + 2 * mirror, reversedComplex(high));
    }
    for (; k <= half - k; ++k) {
        const int mirror = half - k;
        const Float8 a = {source[2 * k], source[2 * k + 1]};
        const Float8 b = {source[2 * mirror], source[2 * mirror + 1]};
        Float8 low, high;
        kernel(a, b, splat(twiddleRe[k]), splat(twiddleIm[k]), low, high);
        destination[2 * mirror] = high[0];
        destination[2 * mirror + 1] = high[1];
        // Written last, so the middle bin (k = M - k) keeps the value computed for k.
        destination[2 * k] = low[0];
        destination[2 * k + 1] = low[1];
    }
}

IPP_SIMD_CLONES void unpackLoop(float* data, int half, const float* twiddleRe, const float* twiddleIm,
                                float scale)
{
    // X[0] and X[M] both come from Z[0]; X[M] goes into the extra room.
    const float re = data[0];
    const float im = data[1];
    data[0] = (re + im) * scale;
    data[1] = 0.0f;
    data[2 * half] = (re - im) * scale;
    data[2 * half + 1] = 0.0f;
    const float h = 0.5f * scale;
    // With E = h (A + conj B), D = h (A - conj B) and T = W^k (-i D):
    // X[k] = E + T and X[M - k] = conj(E - T).
    forEachPair(data, data, half, twiddleRe, twiddleIm,
                [h](Float8 a, Float8 b, Float8 wr, Float8 wi, Float8& low, Float8& high) IPP_SIMD_LAMBDA {
                    const Float8 e = h * (a + conjugate(b));
                    const Float8 d = h * (a - conjugate(b));
                    const Float8 t = wr * timesMinusI(d) + wi * d;
                    low = e + t;
                    high = conjugate(e - t);
                });
}

IPP_SIMD_CLONES void packLoop(const float* ccs, float* z, int half, const float* twiddleRe,
                              const float* twiddleIm, float scale)
{
    const float first = ccs[0];
    const float last = ccs[2 * half];
    z[0] = scale * (first + last);
    z[1] = scale * (first - last);
    // With E = s (A + conj B), D = s (A - conj B) and O = conj(W^k) D:
    // Z[k] = E + i O and Z[M - k] = conj(E - i O).
    forEachPair(ccs, z, half, twiddleRe, twiddleIm,
                [scale](Float8 a, Float8 b, Float8 wr, Float8 wi, Float8& low, Float8& high) IPP_SIMD_LAMBDA {
                    const Float8 e = scale * (a + conjugate(b));
                    const Float8 d = scale * (a - conjugate(b));
                    const Float8 minusIO = timesMinusI(wr * d + wi * timesMinusI(d));
                    low = e - minusIO;
                    high = conjugate(e + minusIO);
                });
}

}   // namespace

namespace ippfft {

void unpackRealSpectrum(float* data, int half, const float* twiddleRe, const float* twiddleIm, float scale)
{
    unpackLoop(data, half, twiddleRe, twiddleIm, scale);
}

void packRealSpectrum(const float* ccs, float* z, int half, const float* twiddleRe, const float* twiddleIm,
                      float scale)
{
    packLoop(ccs, z, half, twiddleRe, twiddleIm, scale);
}

}   // namespace ippfft
