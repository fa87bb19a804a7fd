// Eight-float vectors for the stand-in's vector routines, written with the compiler's vector
// extensions: one source compiles to SSE2 (any x86_64) and, in the clones marked
// IPP_SIMD_CLONES, to AVX2, which the loader picks on machines that have it. No FMA is used, so
// every clone gives the same result bit for bit.
#pragma once

#include <cstdint>
#include <cstring>
#include <immintrin.h>

// Every helper here is inlined into the clone that calls it, so no vector crosses a call and the
// calling-convention note about 256-bit vectors in SSE code does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

// A build for testing the baseline forms on any machine defines IPP_SIMD_BASELINE_ONLY. Clang
// refuses 256-bit vectors between the clones and the inlined helpers, so its builds (the fuzz
// targets) take the baseline forms too.
#if defined(IPP_SIMD_BASELINE_ONLY) || defined(__clang__)
#define IPP_SIMD_CLONES
#else
#define IPP_SIMD_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#define IPP_SIMD_INLINE inline __attribute__((always_inline))
// Lambdas handed to the lane loops must be inlined too: a vector passed by value to a function
// compiled for another instruction set would cross two calling conventions.
#define IPP_SIMD_LAMBDA __attribute__((always_inline))

namespace ippsimd {

typedef float Float8 __attribute__((vector_size(32)));
typedef int32_t Int8 __attribute__((vector_size(32)));   // lane masks: all ones (true) or zero

constexpr int kLanes = 8;

IPP_SIMD_INLINE Float8 load(const float* source)
{
    Float8 value;
    std::memcpy(&value, source, sizeof value);
    return value;
}

IPP_SIMD_INLINE void store(float* destination, Float8 value)
{
    std::memcpy(destination, &value, sizeof value);
}

IPP_SIMD_INLINE Float8 splat(float value)
{
    return Float8{} + value;
}

IPP_SIMD_INLINE Int8 bitsOf(Float8 value)
{
    return (Int8)value;   // the vector extensions' bit cast
}

IPP_SIMD_INLINE Float8 floatsOf(Int8 bits)
{
    return (Float8)bits;
}

// mask ? a : b, lane by lane.
IPP_SIMD_INLINE Float8 select(Int8 mask, Float8 a, Float8 b)
{
    return floatsOf((bitsOf(a) & mask) | (bitsOf(b) & ~mask));
}

IPP_SIMD_INLINE Float8 abs(Float8 value)
{
    return floatsOf(bitsOf(value) & 0x7fffffff);
}

// True in the lanes whose sign bit is set (-0 and negative NaNs included).
IPP_SIMD_INLINE Int8 signBit(Float8 value)
{
    return bitsOf(value) < 0;
}

// The magnitude of the first with the sign of the second.
IPP_SIMD_INLINE Float8 copySign(Float8 magnitude, Float8 sign)
{
    return floatsOf((bitsOf(magnitude) & 0x7fffffff) | (bitsOf(sign) & static_cast<int32_t>(0x80000000u)));
}

IPP_SIMD_INLINE Int8 isNaN(Float8 value)
{
    return value != value;
}

typedef float Float4 __attribute__((vector_size(16)));

// Stores the square roots of eight values, correctly rounded as std::sqrt. The square-root unit is
// no wider for 256-bit vectors on most machines, so two 128-bit halves lose nothing.
IPP_SIMD_INLINE void storeSqrt(float* destination, Float8 value)
{
    const __m128 low = _mm_sqrt_ps((__m128)__builtin_shufflevector(value, value, 0, 1, 2, 3));
    const __m128 high = _mm_sqrt_ps((__m128)__builtin_shufflevector(value, value, 4, 5, 6, 7));
    std::memcpy(destination, &low, sizeof low);
    std::memcpy(destination + 4, &high, sizeof high);
}

// True when the mask is set in every lane.
IPP_SIMD_INLINE bool allLanes(Int8 mask)
{
    typedef int32_t Int4 __attribute__((vector_size(16)));
    const Int4 both =
        __builtin_shufflevector(mask, mask, 0, 1, 2, 3) & __builtin_shufflevector(mask, mask, 4, 5, 6, 7);
    return _mm_movemask_ps((__m128)both) == 0xf;
}

IPP_SIMD_INLINE bool anyLane(Int8 mask)
{
    return !allLanes(mask == 0);
}

IPP_SIMD_INLINE Float4 load(const float* source, int)
{
    Float4 value;
    std::memcpy(&value, source, sizeof value);
    return value;
}

// The real and imaginary parts of eight interleaved complex values (sixteen floats), in order.
// Loading the quarters crosswise leaves one in-lane shuffle per part.
IPP_SIMD_INLINE void loadComplex(const float* source, Float8& re, Float8& im)
{
    const Float8 even = __builtin_shufflevector(load(source, 4), load(source + 8, 4), 0, 1, 2, 3, 4, 5, 6, 7);
    const Float8 odd =
        __builtin_shufflevector(load(source + 4, 4), load(source + 12, 4), 0, 1, 2, 3, 4, 5, 6, 7);
    re = __builtin_shufflevector(even, odd, 0, 2, 8, 10, 4, 6, 12, 14);
    im = __builtin_shufflevector(even, odd, 1, 3, 9, 11, 5, 7, 13, 15);
}

IPP_SIMD_INLINE void store(float* destination, Float4 value)
{
    std::memcpy(destination, &value, sizeof value);
}

// Interleaves eight real and imaginary parts into sixteen floats, the inverse of loadComplex.
IPP_SIMD_INLINE void storeComplex(float* destination, Float8 re, Float8 im)
{
    const Float8 outer = __builtin_shufflevector(re, im, 0, 8, 1, 9, 4, 12, 5, 13);
    const Float8 inner = __builtin_shufflevector(re, im, 2, 10, 3, 11, 6, 14, 7, 15);
    store(destination, __builtin_shufflevector(outer, outer, 0, 1, 2, 3));
    store(destination + 4, __builtin_shufflevector(inner, inner, 0, 1, 2, 3));
    store(destination + 8, __builtin_shufflevector(outer, outer, 4, 5, 6, 7));
    store(destination + 12, __builtin_shufflevector(inner, inner, 4, 5, 6, 7));
}

IPP_SIMD_INLINE Float8 reversed(Float8 value)
{
    return __builtin_shufflevector(value, value, 7, 6, 5, 4, 3, 2, 1, 0);
}

}   // namespace ippsimd
