// Complex conversions of the vector library: magnitude, power, phase and polar to cartesian, as
// eight-lane polynomial forms (errors stated in ipps.h).
#include "IppSimd.h"
#include "ipps.h"

#include <cmath>
#include <cstdint>

using namespace ippsimd;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = 1.57079632679490f;
constexpr float kInfinity = INFINITY;

// atan(a) for 0 <= a <= 1: a x P(a^2), P a near-minimax fit within 1.2e-7 of atan(a) / a.
IPP_SIMD_INLINE Float8 arcTangentUnit(Float8 a)
{
    const Float8 s = a * a;
    Float8 p = splat(-0.0045597919861304548f);
    p = p * s + 0.02378051859716587f;
    p = p * s - 0.05882975314306535f;
    p = p * s + 0.098688654581324674f;
    p = p * s - 0.14003290184652271f;
    p = p * s + 0.19966961829591536f;
    p = p * s - 0.33331812655627827f;
    p = p * s + 0.99999988199649311f;
    return a * p;
}

// atan2(y, x) for every pair of finite or infinite values, with the signs of zeros as libm gives
// them; NaN in either gives NaN.
IPP_SIMD_INLINE Float8 phaseOf(Float8 x, Float8 y)
{
    const Float8 ax = abs(x);
    const Float8 ay = abs(y);
    const Int8 steep = ay > ax;
    const Float8 high = select(steep, ay, ax);
    const Float8 low = select(steep, ax, ay);
    Float8 ratio = low / high;
    ratio = select(high == 0.0f, splat(0.0f), ratio);       // both zero: 0 / 0
    ratio = select(low == kInfinity, splat(1.0f), ratio);   // both infinite: the diagonal
    Float8 angle = arcTangentUnit(ratio);
    angle = select(steep, kHalfPi - angle, angle);
    angle = select(signBit(x), kPi - angle, angle);
    // NaN beside an infinity would otherwise pass for the diagonal.
    return select(isNaN(x) | isNaN(y), x + y, copySign(angle, y));
}

// Phases up to this size are reduced by three parts of pi / 2 in single precision; larger ones
// (never met in a phase vocoder) go to libm, whose reduction keeps every bit.
constexpr float kLargestReducedPhase = 8192.0f;

// m cos(phase) and m sin(phase) lane by lane.
IPP_SIMD_INLINE void polarToCartesian(Float8 magnitude, Float8 phase, Float8& re, Float8& im)
{
    const Int8 reduced = abs(phase) <= kLargestReducedPhase;   // false for NaN and infinity
    const Float8 x = select(reduced, phase, splat(0.0f));
    // Nearest whole number of quarter turns: adding and removing 1.5 x 2^23 rounds to an integer.
    const Float8 turns = (x * 0.636619772367581f + 12582912.0f) - 12582912.0f;
    const Int8 quadrant = __builtin_convertvector(turns, Int8);
    Float8 r = x - turns * 1.5703125f;
    r = r - turns * 4.837512969970703125e-4f;
    r = r - turns * 7.54978995489188216e-8f;
    // Near-minimax fits on |r| <= pi / 4: within 2e-8 of sin and 2e-9 of cos.
    const Float8 r2 = r * r;
    Float8 sinePolynomial = splat(-0.00019587890880412386f);
    sinePolynomial = sinePolynomial * r2 + 0.0083327482706297495f;
    sinePolynomial = sinePolynomial * r2 - 0.16666664662314379f;
    const Float8 sine = r + r * r2 * sinePolynomial;
    Float8 cosinePolynomial = splat(2.4547942085071573e-5f);
    cosinePolynomial = cosinePolynomial * r2 - 0.0013888303035894866f;
    cosinePolynomial = cosinePolynomial * r2 + 0.041666664659502207f;
    const Float8 cosine = 1.0f - 0.5f * r2 + r2 * r2 * cosinePolynomial;
    const Int8 odd = (quadrant & 1) != 0;
    Float8 c = select(odd, sine, cosine);
    Float8 s = select(odd, cosine, sine);
    c = select(((quadrant + 1) & 2) != 0, -c, c);
    s = select((quadrant & 2) != 0, -s, s);
    // A NaN or infinite phase gives NaN, as libm's cos and sin do.
    const Float8 poison = phase - phase;
    re = magnitude * (c + poison);
    im = magnitude * (s + poison);

    const Int8 large = ~reduced & (poison == 0.0f);
    if (anyLane(large)) {
        for (int lane = 0; lane < kLanes; ++lane) {
            if (large[lane] != 0) {
                re[lane] = magnitude[lane] * std::cos(phase[lane]);
                im[lane] = magnitude[lane] * std::sin(phase[lane]);
            }
        }
    }
}

// Stores sqrt(re^2 + im^2) without overflow or underflow of the squares, so tiny and huge values
// keep their precision as with hypot: where a square would leave the normal range, both parts
// are scaled by a power of two first (exact).
IPP_SIMD_INLINE void storeMagnitude(float* destination, Float8 re, Float8 im)
{
    const Float8 sum = re * re + im * im;
    if (allLanes((sum >= 0x1p-100f) & (sum <= 0x1p100f))) {
        storeSqrt(destination, sum);
        return;
    }
    const Float8 ax = abs(re);
    const Float8 ay = abs(im);
    const Float8 larger = select(ax > ay, ax, ay);
    const Int8 huge = larger > 0x1p60f;
    const Int8 tiny = larger < 0x1p-60f;
    const Float8 scale = select(huge, splat(0x1p-100f), select(tiny, splat(0x1p100f), splat(1.0f)));
    const Float8 unscale = select(huge, splat(0x1p100f), select(tiny, splat(0x1p-100f), splat(1.0f)));
    const Float8 x = re * scale;
    const Float8 y = im * scale;
    Float8 magnitude;
    storeSqrt(reinterpret_cast<float*>(&magnitude), x * x + y * y);
    magnitude *= unscale;
    // An infinite part makes the magnitude infinite even beside a NaN, as hypot has it.
    store(destination, select((ax == kInfinity) | (ay == kInfinity), splat(kInfinity), magnitude));
}

// Runs kernel(a, b, out0, out1) over len elements eight at a time; the last few go through padded
// copies, so every element takes the same path. All inputs of a vector are read before its outputs
// are written, so an output may be one of the inputs. out1 may be null.
template <typename Kernel>
IPP_SIMD_INLINE void mapLanes(const float* a, const float* b, float* out0, float* out1, int len,
                              Kernel kernel)
{
    int i = 0;
    Float8 first, second;
    for (; i + kLanes <= len; i += kLanes) {
        kernel(load(a + i), load(b + i), first, second);
        store(out0 + i, first);
        if (out1 != nullptr)
            store(out1 + i, second);
    }
    if (i == len)
        return;
    const int rest = len - i;
    float paddedA[kLanes] = {}, paddedB[kLanes] = {};
    std::memcpy(paddedA, a + i, sizeof(float) * rest);
    std::memcpy(paddedB, b + i, sizeof(float) * rest);
    kernel(load(paddedA), load(paddedB), first, second);
    std::memcpy(out0 + i, &first, sizeof(float) * rest);
    if (out1 != nullptr)
        std::memcpy(out1 + i, &second, sizeof(float) * rest);
}

// The same over interleaved complex values: kernel(re, im, out) stores eight floats at out.
template <typename Kernel>
IPP_SIMD_INLINE void mapComplex(const Ipp32fc* source, float* destination, int len, Kernel kernel)
{
    const float* values = reinterpret_cast<const float*>(source);
    int i = 0;
    Float8 re, im;
    for (; i + kLanes <= len; i += kLanes) {
        loadComplex(values + 2 * i, re, im);
        kernel(re, im, destination + i);
    }
    if (i == len)
        return;
    const int rest = len - i;
    float padded[2 * kLanes] = {};
    std::memcpy(padded, values + 2 * i, 2 * sizeof(float) * rest);
    loadComplex(padded, re, im);
    float result[kLanes];
    kernel(re, im, result);
    std::memcpy(destination + i, result, sizeof(float) * rest);
}

IPP_SIMD_CLONES void magnitudeLoop(const Ipp32fc* source, float* destination, int len)
{
    mapComplex(source, destination, len,
               [](Float8 re, Float8 im, float* out) IPP_SIMD_LAMBDA { storeMagnitude(out, re, im); });
}

IPP_SIMD_CLONES void powerLoop(const Ipp32fc* source, float* destination, int len)
{
    mapComplex(source, destination, len,
               [](Float8 re, Float8 im, float* out) IPP_SIMD_LAMBDA { store(out, re * re + im * im); });
}

IPP_SIMD_CLONES void phaseLoop(const float* re, const float* im, float* destination, int len)
{
    mapLanes(re, im, destination, nullptr, len,
             [](Float8 x, Float8 y, Float8& phase, Float8&) IPP_SIMD_LAMBDA { phase = phaseOf(x, y); });
}

IPP_SIMD_CLONES void polarLoop(const float* magnitude, const float* phase, float* re, float* im, int len)
{
    mapLanes(magnitude, phase, re, im, len,
             [](Float8 m, Float8 p, Float8& x, Float8& y) IPP_SIMD_LAMBDA { polarToCartesian(m, p, x, y); });
}

}   // namespace

extern "C" {

IppStatus ippsMagnitude_32fc(const Ipp32fc* pSrc, Ipp32f* pDst, int len)
{
    if (pSrc == nullptr || pDst == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    magnitudeLoop(pSrc, pDst, len);
    return ippStsNoErr;
}

IppStatus ippsPowerSpectr_32fc(const Ipp32fc* pSrc, Ipp32f* pDst, int len)
{
    if (pSrc == nullptr || pDst == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    powerLoop(pSrc, pDst, len);
    return ippStsNoErr;
}

IppStatus ippsPhase_32f(const Ipp32f* pSrcRe, const Ipp32f* pSrcIm, Ipp32f* pDst, int len)
{
    if (pSrcRe == nullptr || pSrcIm == nullptr || pDst == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    phaseLoop(pSrcRe, pSrcIm, pDst, len);
    return ippStsNoErr;
}

IppStatus ippsPolarToCart_32f(const Ipp32f* pSrcMagn, const Ipp32f* pSrcPhase, Ipp32f* pDstRe, Ipp32f* pDstIm,
                              int len)
{
    if (pSrcMagn == nullptr || pSrcPhase == nullptr || pDstRe == nullptr || pDstIm == nullptr)
        return ippStsNullPtrErr;
    if (len <= 0)
        return ippStsSizeErr;
    polarLoop(pSrcMagn, pSrcPhase, pDstRe, pDstIm, len);
    return ippStsNoErr;
}

}   // extern "C"
