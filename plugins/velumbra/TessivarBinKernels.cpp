// Branch-free atan2, phase unwrapping and sine/cosine on reduced arguments, in SSE2 lanes and alone.
#include "TessivarBinKernels.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Velumbra {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;
constexpr float kInverseTwoPi = 0.159154943091895f;
constexpr float kInversePi = 0.318309886183791f;
constexpr float kTwoOverPi = 0.636619772367581f;
constexpr float kHalfPi = 1.57079632679490f;
constexpr float kQuarterPi = 0.785398163397448f;
// Also the switch point of computeBinPolar. With a = min / max, an a of 0.4142 becomes (a - 1) /
// (a + 1) = -0.4142 and an a of 1 becomes 0, so on either side of the switch the polynomial's
// argument stays within the range it holds for.
constexpr float kTanEighthPi = 0.414213562373095f;
// atan(z) = z + z^3 P(z^2) on |z| <= tan(pi / 8).
constexpr float kA3 = 8.05374449538e-2f;
constexpr float kA2 = -1.38776856032e-1f;
constexpr float kA1 = 1.99777106478e-1f;
constexpr float kA0 = -3.33329491539e-1f;
// sin(r) = r + r^3 S(r^2) and cos(r) = 1 - r^2 / 2 + r^4 C(r^2) on |r| <= pi / 4.
constexpr float kS2 = -1.9515295891e-4f;
constexpr float kS1 = 8.3321608736e-3f;
constexpr float kS0 = -1.6666654611e-1f;
constexpr float kC2 = 2.443315711809948e-5f;
constexpr float kC1 = -1.388731625493765e-3f;
constexpr float kC0 = 4.166664568298827e-2f;

// The expected advance of bin j, j x 2 pi hop / N, reduced modulo 2 pi in integers first (N is a
// power of two): exact for every bin, where the plain product would lose precision in the high bins.
float expectedAdvance(int j, const BinFrame& frame)
{
    // The mask is a modulo because fftSize is a power of two. For N = 2048, hop = 256 and j = 9
    // the product 2304 leaves 256, which the next line turns into pi / 4.
    const int turns = (j * frame.hop) & (frame.fftSize - 1);
    return static_cast<float>(turns) * (kTwoPi / static_cast<float>(frame.fftSize));
}

// Sine and cosine by the quarter turn nearest to x and the polynomials on the remainder.
void sinCos(float x, float& s, float& c)
{
    // Ties go to the even quarter, as in the SSE conversion. For x = 2.0 the quarter is 1 and r is
    // 0.429; the swap makes s = cos(r) = 0.909, and the sign rule makes c = -sin(r) = -0.416.
    const int quarter = static_cast<int>(std::nearbyint(x * kTwoOverPi));
    // One subtraction in single precision is enough because the caller passes a phase already
    // wrapped to -pi .. pi, so quarter stays within -2 .. 2. The error of kHalfPi is multiplied by
    // quarter and would show for large arguments.
    const float r = x - static_cast<float>(quarter) * kHalfPi;
    const float r2 = r * r;
    const float sine = ((kS2 * r2 + kS1) * r2 + kS0) * r2 * r + r;
    const float cosine = ((kC2 * r2 + kC1) * r2 + kC0) * r2 * r2 - 0.5f * r2 + 1.0f;
    const bool swap = (quarter & 1) != 0;
    s = swap ? cosine : sine;
    c = swap ? sine : cosine;
    s = (quarter & 2) != 0 ? -s : s;
    // Cosine is negative in quarters 1 and 2, the two where quarter + 1 has bit 1 set. The bit
    // tests hold for negative quarters too: -1 gives s = -cos(r) and c = sin(r).
    c = ((quarter + 1) & 2) != 0 ? -c : c;
}

// Scalar counterpart of the loop in computeBinFrequencies, for the bins left over after the groups
// of four. It overwrites last with the raw phase, so it may run once per bin and frame.
float frequencyOf(float phase, float& last, int j, const BinFrame& frame, float toBins)
{
    float d = phase - last - expectedAdvance(j, frame);
    last = phase;
    int q = static_cast<int>(d * kInversePi);
    // Rounding q to an even number makes the correction a whole number of full turns. For d =
    // -4.0, q goes from -1 to -2 and d becomes -4.0 + 2 pi = 2.283; an odd q would shift the phase
    // by half a turn.
    q += q >= 0 ? (q & 1) : -(q & 1);
    d -= static_cast<float>(q) * kPi;
    return (d * toBins + static_cast<float>(j)) * frame.binHz;
}

float advancePhase(float running, float frequency, int j, const BinFrame& frame, float inverseBinHz,
                   float toPhase)
{
    // The deviation in bins and the reduced advance of the bin centre are added separately, so the
    // large term j x 2 pi hop / N never enters the sum unreduced for a frequency near its bin.
    const float deviation = frequency * inverseBinHz - static_cast<float>(j);
    const float phase = running + deviation * toPhase + expectedAdvance(j, frame);
    // Wrapping after each frame keeps the running phase small, so it loses no precision over a
    // long run and meets the range sinCos needs.
    return phase - kTwoPi * std::nearbyint(phase * kInverseTwoPi);
}

#if defined(__SSE2__)

// Bitwise choice per lane: the mask has to be all ones or all zeros in each lane, as the compare
// instructions deliver it.
__m128 select(__m128 mask, __m128 ifSet, __m128 ifClear)
{
    return _mm_or_ps(_mm_and_ps(mask, ifSet), _mm_andnot_ps(mask, ifClear));
}

// expectedAdvance for four bins from j on, and the step to the next four.
struct ExpectedAdvance4
{
    ExpectedAdvance4(int j, const BinFrame& frame)
        : turns(_mm_setr_epi32(j * frame.hop, (j + 1) * frame.hop, (j + 2) * frame.hop, (j + 3) * frame.hop)),
          step(_mm_set1_epi32(4 * frame.hop)), mask(_mm_set1_epi32(frame.fftSize - 1)),
          scale(_mm_set1_ps(kTwoPi / static_cast<float>(frame.fftSize)))
    {}

    // Returns the advances of the current four bins and then moves on, so a loop must call it
    // exactly once per group or the bins and their advances drift apart. The turns are masked at
    // each read, and the stored sum keeps growing unreduced.
    __m128 next()
    {
        const __m128 advance = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(turns, mask)), scale);
        turns = _mm_add_epi32(turns, step);
        return advance;
    }

    __m128i turns;
    __m128i step;
    __m128i mask;
    __m128 scale;
};

__m128 binIndex4(int j)
{
    return _mm_cvtepi32_ps(_mm_setr_epi32(j, j + 1, j + 2, j + 3));
}

// The rounding of the scalar nearbyint (to nearest, ties to even) is the SSE default.
__m128 roundToNearest(__m128 x)
{
    // Goes through 32-bit integers, so the argument must fit one; the wrapped running phases
    // passed here divide down to a few turns.
    return _mm_cvtepi32_ps(_mm_cvtps_epi32(x));
}

#endif

}   // namespace

// Steps, the same in both paths: a = min / max of |re| and |im| in 0 .. 1; above tan(pi/8) it is
// reduced to (a - 1) / (a + 1) = (min - max) / (min + max) with pi/4 added back (one division
// either way); the quadrant comes from the swaps and signs.
void computeBinPolar(float re, float im, float& magnitude, float& phase)
{
    const float ax = std::fabs(re);
    const float ay = std::fabs(im);
    const float big = ax > ay ? ax : ay;
    const float small = ax > ay ? ay : ax;
    // Comparing with a product avoids dividing before big is known to be nonzero. A zero bin fails
    // the test, leaves the denominator 0 and gets z = 0, hence phase 0.
    const bool reduce = small > kTanEighthPi * big;
    const float numerator = reduce ? small - big : small;
    const float denominator = reduce ? small + big : big;
    const float z = denominator > 0.0f ? numerator / denominator : 0.0f;
    const float offset = reduce ? kQuarterPi : 0.0f;
    const float z2 = z * z;
    float r = offset + ((((kA3 * z2 + kA2) * z2 + kA1) * z2 + kA0) * z2 * z + z);
    // The order of these three steps matters: undo the min / max swap, then mirror for negative
    // re, then take the sign of im. For re = -1, im = 2, r runs 0.464, 1.107, 2.034, and the last
    // step leaves 2.034.
    r = ay > ax ? kHalfPi - r : r;
    r = re < 0.0f ? kPi - r : r;
    phase = im < 0.0f ? -r : r;
    // The factor 2 stays in the magnitude; synthesiseBins multiplies by the value it is given and
    // does not take it out.
    magnitude = 2.0f * std::sqrt(re * re + im * im);
}

void computeBinPolar(const Ipp32fc* bins, int count, float* magnitudes, float* phases)
{
    int j = 0;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    // Just the sign bit: and-not with it gives the absolute value, xor flips the sign.
    const __m128 signMask = _mm_set1_ps(-0.0f);
    for (; j + 4 <= count; j += 4) {
        // Two loads of two bins each, split into four real and four imaginary parts.
        const __m128 first = _mm_loadu_ps(&bins[j].re);
        // Relies on Ipp32fc being two adjacent floats, re then im. The loads are unaligned, so the
        // arrays need no particular alignment.
        const __m128 second = _mm_loadu_ps(&bins[j + 2].re);
        const __m128 re = _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 im = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));

        const __m128 ax = _mm_andnot_ps(signMask, re);
        const __m128 ay = _mm_andnot_ps(signMask, im);
        const __m128 big = _mm_max_ps(ax, ay);
        const __m128 small = _mm_min_ps(ax, ay);
        const __m128 reduce = _mm_cmpgt_ps(small, _mm_mul_ps(_mm_set1_ps(kTanEighthPi), big));
        const __m128 numerator = select(reduce, _mm_sub_ps(small, big), small);
        const __m128 denominator = select(reduce, _mm_add_ps(small, big), big);
        // 0 / 0 lanes divide by 1 and are masked to 0.
        const __m128 nonZero = _mm_cmpgt_ps(denominator, zero);
        const __m128 z = _mm_and_ps(nonZero, _mm_div_ps(numerator, select(nonZero, denominator, one)));
        const __m128 offset = _mm_and_ps(reduce, _mm_set1_ps(kQuarterPi));
        const __m128 z2 = _mm_mul_ps(z, z);
        __m128 poly = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(kA3), z2), _mm_set1_ps(kA2));
        poly = _mm_add_ps(_mm_mul_ps(poly, z2), _mm_set1_ps(kA1));
        poly = _mm_add_ps(_mm_mul_ps(poly, z2), _mm_set1_ps(kA0));
        __m128 r = _mm_add_ps(offset, _mm_add_ps(_mm_mul_ps(_mm_mul_ps(poly, z2), z), z));
        r = select(_mm_cmpgt_ps(ay, ax), _mm_sub_ps(_mm_set1_ps(kHalfPi), r), r);
        r = select(_mm_cmplt_ps(re, zero), _mm_sub_ps(_mm_set1_ps(kPi), r), r);
        // r is not negative here, so flipping the sign bit where im < 0 matches the scalar
        // negation; a negative zero im counts as not below zero in both.
        r = _mm_xor_ps(r, _mm_and_ps(_mm_cmplt_ps(im, zero), signMask));

        const __m128 power = _mm_add_ps(_mm_mul_ps(re, re), _mm_mul_ps(im, im));
        _mm_storeu_ps(magnitudes + j, _mm_mul_ps(_mm_set1_ps(2.0f), _mm_sqrt_ps(power)));
        _mm_storeu_ps(phases + j, r);
    }
#endif
    // Takes the last count % 4 bins, or all of them without SSE2: a count of 1025 leaves bin 1024.
    for (; j < count; ++j) {
        computeBinPolar(bins[j].re, bins[j].im, magnitudes[j], phases[j]);
    }
}

// lastPhases must come from the frame exactly one hop earlier, since the expected advance is that
// of a single hop.
void computeBinFrequencies(float* phases, float* lastPhases, int count, const BinFrame& frame)
{
    const float overlap = static_cast<float>(frame.fftSize) / static_cast<float>(frame.hop);
    // Converts radians of deviation per hop into bins. With N = 2048 and hop = 256 the overlap is
    // 8, so a deviation of pi / 8 is half a bin, and the wrapped range of -pi .. pi spans 4 bins
    // to either side.
    const float toBins = overlap / kTwoPi;
    int j = 0;
#if defined(__SSE2__)
    const __m128i oneBit = _mm_set1_epi32(1);
    ExpectedAdvance4 expected(0, frame);
    for (; j + 4 <= count; j += 4) {
        const __m128 phase = _mm_loadu_ps(phases + j);
        __m128 d = _mm_sub_ps(_mm_sub_ps(phase, _mm_loadu_ps(lastPhases + j)), expected.next());
        // Saves the measured phase, already held in a register, before the end of the pass
        // overwrites phases with frequencies.
        _mm_storeu_ps(lastPhases + j, phase);
        // q = trunc(d / pi), then made even away from zero: q + (q & 1) or q - (q & 1).
        __m128i q = _mm_cvttps_epi32(_mm_mul_ps(d, _mm_set1_ps(kInversePi)));
        const __m128i odd = _mm_and_si128(q, oneBit);
        // All ones in negative lanes, so xor and subtract negate odd just there. For q = -3, odd
        // becomes -1 and q becomes -4.
        const __m128i negative = _mm_srai_epi32(q, 31);
        q = _mm_add_epi32(q, _mm_sub_epi32(_mm_xor_si128(odd, negative), negative));
        d = _mm_sub_ps(d, _mm_mul_ps(_mm_cvtepi32_ps(q), _mm_set1_ps(kPi)));
        const __m128 bins = _mm_add_ps(_mm_mul_ps(d, _mm_set1_ps(toBins)), binIndex4(j));
        _mm_storeu_ps(phases + j, _mm_mul_ps(bins, _mm_set1_ps(frame.binHz)));
    }
#endif
    for (; j < count; ++j) {
        phases[j] = frequencyOf(phases[j], lastPhases[j], j, frame, toBins);
    }
}

void synthesiseBins(float* runningPhases, const float* magnitudes, const float* frequencies, int count,
                    const BinFrame& frame, Ipp32fc* bins)
{
    const float inverseBinHz = 1.0f / frame.binHz;
    // The reciprocal of toBins in computeBinFrequencies, so an unchanged frequency gives back the
    // measured phase advance, up to full turns and rounding.
    const float toPhase = kTwoPi * static_cast<float>(frame.hop) / static_cast<float>(frame.fftSize);
    int j = 0;
#if defined(__SSE2__)
    const __m128i oneBit = _mm_set1_epi32(1);
    const __m128i twoBit = _mm_set1_epi32(2);
    const __m128 signMask = _mm_set1_ps(-0.0f);
    ExpectedAdvance4 expected(0, frame);
    for (; j + 4 <= count; j += 4) {
        const __m128 deviation =
            _mm_sub_ps(_mm_mul_ps(_mm_loadu_ps(frequencies + j), _mm_set1_ps(inverseBinHz)), binIndex4(j));
        __m128 phase = _mm_add_ps(
            _mm_add_ps(_mm_loadu_ps(runningPhases + j), _mm_mul_ps(deviation, _mm_set1_ps(toPhase))),
            expected.next());
        phase = _mm_sub_ps(phase, _mm_mul_ps(_mm_set1_ps(kTwoPi),
                                             roundToNearest(_mm_mul_ps(phase, _mm_set1_ps(kInverseTwoPi)))));
        // The wrapped phase is the state carried to the next frame; the caller has to keep this
        // array between calls.
        _mm_storeu_ps(runningPhases + j, phase);

        const __m128i quarter = _mm_cvtps_epi32(_mm_mul_ps(phase, _mm_set1_ps(kTwoOverPi)));
        const __m128 r = _mm_sub_ps(phase, _mm_mul_ps(_mm_cvtepi32_ps(quarter), _mm_set1_ps(kHalfPi)));
        const __m128 r2 = _mm_mul_ps(r, r);
        __m128 sine = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(kS2), r2), _mm_set1_ps(kS1));
        sine = _mm_add_ps(_mm_mul_ps(sine, r2), _mm_set1_ps(kS0));
        sine = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(sine, r2), r), r);
        __m128 cosine = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(kC2), r2), _mm_set1_ps(kC1));
        cosine = _mm_add_ps(_mm_mul_ps(cosine, r2), _mm_set1_ps(kC0));
        cosine =
            _mm_add_ps(_mm_sub_ps(_mm_mul_ps(_mm_mul_ps(cosine, r2), r2), _mm_mul_ps(_mm_set1_ps(0.5f), r2)),
                       _mm_set1_ps(1.0f));
        // Comparing the isolated bit with itself widens it to the full-lane mask that select
        // needs.
        const __m128 swap = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(quarter, oneBit), oneBit));
        __m128 s = select(swap, cosine, sine);
        __m128 c = select(swap, sine, cosine);
        const __m128 negateSine = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(quarter, twoBit), twoBit));
        const __m128 negateCosine =
            _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_add_epi32(quarter, oneBit), twoBit), twoBit));
        s = _mm_xor_ps(s, _mm_and_ps(negateSine, signMask));
        c = _mm_xor_ps(c, _mm_and_ps(negateCosine, signMask));

        const __m128 magnitude = _mm_loadu_ps(magnitudes + j);
        const __m128 re = _mm_mul_ps(magnitude, c);
        const __m128 im = _mm_mul_ps(magnitude, s);
        // Interleaves back to re, im pairs: the low halves hold bins j and j + 1, the high halves
        // bins j + 2 and j + 3.
        _mm_storeu_ps(&bins[j].re, _mm_unpacklo_ps(re, im));
        _mm_storeu_ps(&bins[j + 2].re, _mm_unpackhi_ps(re, im));
    }
#endif
    for (; j < count; ++j) {
        const float phase = advancePhase(runningPhases[j], frequencies[j], j, frame, inverseBinHz, toPhase);
        // Stored whatever the magnitude is: a silent bin comes out as zero, yet its phase still
        // advances by its frequency.
        runningPhases[j] = phase;
        float s = 0.0f;
        float c = 0.0f;
        sinCos(phase, s, c);
        bins[j].re = magnitudes[j] * c;
        bins[j].im = magnitudes[j] * s;
    }
}

}   // namespace Velumbra
