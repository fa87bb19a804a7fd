// The vector-library FFTs against a naive DFT, in every packing, scaling flag and data placement.
#include "ipp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <numbers>
#include <thread>
#include <vector>

namespace {

using Complex = std::complex<double>;

// The reference comparisons loop over these scaling modes. A mode added here also needs a case in
// scaleOf, whose default treats it as unscaled.
constexpr int kFlags[] = {IPP_FFT_DIV_FWD_BY_N, IPP_FFT_DIV_INV_BY_N, IPP_FFT_DIV_BY_SQRTN,
                          IPP_FFT_NODIV_BY_ANY};
// Orders are base-two logarithms of the length, so the comparisons run from 16 to 16384 points.
// Orders 0 and 1 have a test of their own.
constexpr int kSmallestOrder = 4;
constexpr int kLargestOrder = 14;
// Limit for ErrorMeter::relative(), which divides by the level of the reference, so one value
// serves scaled and unscaled results alike.
constexpr double kTolerance = 1e-5;
// A whole number that float holds exactly, so guards can be compared with !=, and far outside the
// -1 to 1 range of the test input.
constexpr float kSentinel = -12345.0f;

// Returns the factor that turns the unscaled sums of NaiveDft into what the library should give
// for this flag and direction. For n = 16, IPP_FFT_DIV_BY_SQRTN gives 0.25 both ways, while
// IPP_FFT_DIV_FWD_BY_N gives 1/16 forward and 1 inverse.
double scaleOf(int flag, int n, bool forward)
{
    switch (flag) {
    case IPP_FFT_DIV_FWD_BY_N:
        return forward ? 1.0 / n : 1.0;
    case IPP_FFT_DIV_INV_BY_N:
        return forward ? 1.0 : 1.0 / n;
    case IPP_FFT_DIV_BY_SQRTN:
        return 1.0 / std::sqrt(static_cast<double>(n));
    default:
        return 1.0;
    }
}

// A float area with sentinel guards on both sides; the data start is 64-byte aligned or one float off.
class FloatArea
{
public:
    // Sixteen floats are 64 bytes, so skipping the front guard keeps the alignment of the block.
    static constexpr int kGuard = 16;
    // The one float beyond the two guards makes room for the shift. With len 16 the block has 49
    // floats; misaligned data takes indices 17 to 32 and still leaves 16 guards behind it.
    FloatArea(int len, bool misaligned) : mLength(len), mOffset(kGuard + (misaligned ? 1 : 0))
    {
        // The data part gets the sentinel as well, so an output that the transform never wrote
        // stands out as a huge error.
        mBlock = ippsMalloc_32f(len + 2 * kGuard + 1);
        for (int i = 0; i < len + 2 * kGuard + 1; ++i)
            mBlock[i] = kSentinel;
    }
    ~FloatArea() { ippsFree(mBlock); }
    // The destructor frees the block, so a copy would free it a second time.
    FloatArea(const FloatArea&) = delete;
    FloatArea& operator=(const FloatArea&) = delete;
    float* data() { return mBlock + mOffset; }
    // The index counts from the data start and is not checked against the length.
    float& operator[](int i) { return data()[i]; }
    // Scans the whole block and skips the data range. It finds writes that changed a guard; reads
    // beyond the ends go unnoticed.
    bool guardsIntact() const
    {
        for (int i = 0; i < mLength + 2 * kGuard + 1; ++i)
            if ((i < mOffset || i >= mOffset + mLength) && mBlock[i] != kSentinel)
                return false;
        return true;
    }

private:
    int mLength;
    int mOffset;
    float* mBlock = nullptr;
};

// Gives repeatable values from -1 to 1 in steps of 0.0001, using a linear congruential generator.
// The same seed gives the same signal, so a failure can be reproduced.
std::vector<double> noise(int n, unsigned seed)
{
    std::vector<double> values(n);
    unsigned state = seed * 747796405u + 2891336453u;
    for (auto& v : values) {
        // Unsigned arithmetic wraps modulo 2^32 by definition, which the generator relies on.
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly, so they are shifted out. The remaining
        // 24 bits fit an int without a sign; a remainder of 0 maps to -1.0, 10000 to 0.0 and 20000
        // to 1.0.
        v = static_cast<double>(static_cast<int>(state >> 8) % 20001 - 10000) / 10000.0;
    }
    return values;
}

// Sums x[m] e^(sign 2 pi i m k / n) in double precision, one output index at a time.
class NaiveDft
{
public:
    // Tabulates one turn of the forward factors e^(-2 pi i k / n), so that at() needs no
    // trigonometry. Building it costs n calls, which is why the tests make one object per order.
    explicit NaiveDft(int n) : mN(n), mTwiddles(n)
    {
        for (int k = 0; k < n; ++k)
            mTwiddles[k] = std::polar(1.0, -2.0 * std::numbers::pi * k / n);
    }
    // A negative sign selects the forward transform, any other the inverse, which uses the
    // conjugate factors. The sum is unscaled, and x must hold at least mN values.
    Complex at(const std::vector<Complex>& x, int k, int sign) const
    {
        Complex sum;
        for (int m = 0; m < mN; ++m) {
            // The factors repeat every n steps, so m * k is reduced to a table index: for n = 16,
            // m = 5 and k = 7, 35 becomes 3. The product is widened first, because 65535 * 65535
            // at n = 65536 would overflow int.
            const Complex w = mTwiddles[static_cast<long long>(m) * k % mN];
            sum += x[m] * (sign < 0 ? w : std::conj(w));
        }
        return sum;
    }

private:
    int mN;
    std::vector<Complex> mTwiddles;
};

// Every index for small sizes; for large ones the ends, the middle and a spread of others, which keeps
// the O(n) reference per index affordable.
std::vector<int> checkedIndices(int n)
{
    std::vector<int> indices;
    // Up to order 10 the full check is cheap enough.
    if (n <= 1024) {
        for (int i = 0; i < n; ++i)
            indices.push_back(i);
        return indices;
    }
    for (int i : {0, 1, 2, n / 2 - 1, n / 2, n / 2 + 1, n - 1})
        indices.push_back(i);
    // The step grows with n, so the number of picks stays near 60: n = 2048 steps by 40 and adds
    // 52 indices, n = 16384 steps by 275 and adds 60. The list is not sorted as a whole.
    for (int i = 3; i < n; i += n / 61 + 7)
        indices.push_back(i);
    return indices;
}

// Worst deviation relative to the RMS level of the reference values.
class ErrorMeter
{
public:
    // Keeps the largest absolute error and sums the energy of the reference. Judging against the
    // overall level means that a bin whose true value is close to zero does not turn ordinary
    // rounding into a large relative error.
    void add(Complex got, Complex expected)
    {
        mWorst = std::max(mWorst, std::abs(got - expected));
        mEnergy += std::norm(expected);
        ++mCount;
    }
    // Needs at least one add() with a non-zero reference. With none the result is 0 / 0, a NaN,
    // and EXPECT_LT fails on it.
    double relative() const { return mWorst / std::sqrt(mEnergy / mCount); }

private:
    double mWorst = 0.0;
    double mEnergy = 0.0;
    int mCount = 0;
};

}   // namespace

// Covers the transforms that keep real and imaginary parts in separate arrays. The slow reference
// is computed once per order without scaling, then multiplied by scaleOf for each flag.
TEST(IppFFTTest, SplitComplexForwardAndInverseMatchNaiveDft)
{
    for (int order = kSmallestOrder; order <= kLargestOrder; ++order) {
        const int n = 1 << order;
        const NaiveDft dft(n);
        // The two parts use different seeds, so a transform that swapped them would not match.
        const auto re = noise(n, order), im = noise(n, order + 100);
        std::vector<Complex> input(n);
        for (int i = 0; i < n; ++i)
            input[i] = Complex(re[i], im[i]);
        // The reference vectors run parallel to this list: entry j belongs to output indices[j].
        const std::vector<int> indices = checkedIndices(n);
        std::vector<Complex> forwardReference, inverseReference;
        for (int k : indices) {
            forwardReference.push_back(dft.at(input, k, -1));
            inverseReference.push_back(dft.at(input, k, +1));
        }
        for (int flag : kFlags) {
            IppsFFTSpec_C_32f* spec = nullptr;
            // One set-up serves both directions and all four placements of this flag.
            ASSERT_EQ(ippsFFTInitAlloc_C_32f(&spec, order, flag, ippAlgHintFast), ippStsNoErr);
            int specSize = 0, initSize = 0, workSize = 0;
            // Only workSize is used here; the set-up has already been allocated by the call above.
            ASSERT_EQ(ippsFFTGetSize_C_32f(order, flag, ippAlgHintFast, &specSize, &initSize, &workSize),
                      ippStsNoErr);
            // A work buffer that is not aligned as it came from the allocator.
            std::vector<Ipp8u> work(static_cast<std::size_t>(workSize) + 3);
            // Out of place aligned, out of place misaligned, in place, and only the real part in place.
            for (int placement = 0; placement < 4; ++placement) {
                for (bool forward : {true, false}) {
                    SCOPED_TRACE(::testing::Message() << "n " << n << " flag " << flag << " placement "
                                                      << placement << (forward ? " forward" : " inverse"));
                    const bool misaligned = placement == 1;
                    // New areas for each pass, because the in-place placements overwrite their
                    // source.
                    FloatArea srcRe(n, misaligned), srcIm(n, misaligned), dstRe(n, misaligned),
                        dstIm(n, misaligned);
                    for (int i = 0; i < n; ++i) {
                        // The reference keeps the double values. Rounding the input to float
                        // changes it by a few parts in 1e8, well inside kTolerance.
                        srcRe[i] = static_cast<float>(re[i]);
                        srcIm[i] = static_cast<float>(im[i]);
                    }
                    // Placement 2 puts both outputs over their inputs. Placement 3 does so for the
                    // real part only, so the imaginary part goes to dstIm.
                    float* outRe = placement >= 2 ? srcRe.data() : dstRe.data();
                    float* outIm = placement == 2 ? srcIm.data() : dstIm.data();
                    const auto call = forward ? ippsFFTFwd_CToC_32f : ippsFFTInv_CToC_32f;
                    // Odd placements run in the caller's work buffer, even ones in the set-up's
                    // scratch.
                    Ipp8u* buffer = placement % 2 == 1 ? work.data() + 3 : nullptr;
                    ASSERT_EQ(call(srcRe.data(), srcIm.data(), outRe, outIm, spec, buffer), ippStsNoErr);
                    const double scale = scaleOf(flag, n, forward);
                    ErrorMeter meter;
                    for (std::size_t j = 0; j < indices.size(); ++j) {
                        const Complex expected = (forward ? forwardReference : inverseReference)[j] * scale;
                        meter.add(Complex(outRe[indices[j]], outIm[indices[j]]), expected);
                    }
                    EXPECT_LT(meter.relative(), kTolerance);
                    if (placement < 2) {
                        // Out of place: the source is left as it was.
                        EXPECT_EQ(srcRe[n - 1], static_cast<float>(re[n - 1]));
                        EXPECT_EQ(srcIm[0], static_cast<float>(im[0]));
                    }
                    EXPECT_TRUE(srcRe.guardsIntact() && srcIm.guardsIntact() && dstRe.guardsIntact() &&
                                dstIm.guardsIntact());
                }
            }
            ippsFree(spec);
        }
    }
}

// Covers the layout where real and imaginary parts alternate, transformed in place. Unlike the
// tests that use the InitAlloc calls, this one supplies all memory itself.
TEST(IppFFTTest, InterleavedForwardInPlaceMatchesNaiveDft)
{
    for (int order = kSmallestOrder; order <= kLargestOrder; ++order) {
        const int n = 1 << order;
        const NaiveDft dft(n);
        const auto re = noise(n, 3 * order), im = noise(n, 3 * order + 1);
        std::vector<Complex> input(n);
        for (int i = 0; i < n; ++i)
            input[i] = Complex(re[i], im[i]);
        const std::vector<int> indices = checkedIndices(n);
        std::vector<Complex> reference;
        for (int k : indices)
            reference.push_back(dft.at(input, k, -1));
        for (int flag : kFlags) {
            // The set-up path that callers use: sizes, caller memory, init.
            int specSize = 0, initSize = 0, workSize = 0;
            ASSERT_EQ(ippsFFTGetSize_C_32f(order, flag, ippAlgHintFast, &specSize, &initSize, &workSize),
                      ippStsNoErr);
            // Each size goes to ippsMalloc_8u, which returns null for a length of zero.
            ASSERT_GT(specSize, 0);
            ASSERT_GT(initSize, 0);
            ASSERT_GT(workSize, 0);
            // The three blocks have different lifetimes: the set-up lives in specMemory for as
            // long as transforms run, work is lent to each call, and initBuffer serves the init
            // call alone.
            Ipp8u* specMemory = ippsMalloc_8u(specSize);
            Ipp8u* initBuffer = ippsMalloc_8u(initSize);
            Ipp8u* work = ippsMalloc_8u(workSize);
            IppsFFTSpec_C_32fc* spec = nullptr;
            ASSERT_EQ(ippsFFTInit_C_32fc(&spec, order, flag, ippAlgHintFast, specMemory, initBuffer),
                      ippStsNoErr);
            // Freed before the first transform, so the set-up must not depend on it any more.
            ippsFree(initBuffer);
            for (bool misaligned : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << "n " << n << " flag " << flag << " misaligned " << misaligned);
                // Being one float off moves the start by 4 bytes, half of an 8-byte complex value,
                // so no complex value sits on an 8-byte boundary.
                FloatArea data(2 * n, misaligned);
                for (int i = 0; i < n; ++i) {
                    data[2 * i] = static_cast<float>(re[i]);
                    data[2 * i + 1] = static_cast<float>(im[i]);
                }
                // The result replaces the input, so the area is filled again for the next pass.
                ASSERT_EQ(ippsFFTFwd_CToC_32fc_I(reinterpret_cast<Ipp32fc*>(data.data()), spec, work),
                          ippStsNoErr);
                ErrorMeter meter;
                for (std::size_t j = 0; j < indices.size(); ++j)
                    meter.add(Complex(data[2 * indices[j]], data[2 * indices[j] + 1]),
                              reference[j] * scaleOf(flag, n, true));
                EXPECT_LT(meter.relative(), kTolerance);
                EXPECT_TRUE(data.guardsIntact());
            }
            // The set-up was built inside specMemory, so freeing that block ends it; spec gets no
            // free of its own.
            ippsFree(work);
            ippsFree(specMemory);
        }
    }
}

// For a real signal, bin n - k is the conjugate of bin k, so the packing stores bins 0 to n / 2 as
// re, im pairs. For n = 16 that is 9 bins in 18 floats.
TEST(IppFFTTest, RealForwardGivesCcsPackingOfTheNaiveDft)
{
    for (int order = kSmallestOrder; order <= kLargestOrder; ++order) {
        const int n = 1 << order;
        const NaiveDft dft(n);
        const auto signal = noise(n, 7 * order);
        const std::vector<Complex> input(signal.begin(), signal.end());
        std::vector<int> bins;
        // The reference must skip the upper half, since the output has no room for those bins.
        for (int k : checkedIndices(n))
            if (k <= n / 2)
                bins.push_back(k);
        std::vector<Complex> reference;
        for (int k : bins)
            reference.push_back(dft.at(input, k, -1));
        for (int flag : kFlags) {
            IppsFFTSpec_R_32f* spec = nullptr;
            ASSERT_EQ(ippsFFTInitAlloc_R_32f(&spec, order, flag, ippAlgHintAccurate), ippStsNoErr);
            for (int placement = 0; placement < 3; ++placement) {   // aligned, misaligned, in place
                SCOPED_TRACE(::testing::Message()
                             << "n " << n << " flag " << flag << " placement " << placement);
                // In place, the source must have room for the two extra floats of the spectrum,
                // although only the first n hold the signal.
                FloatArea source(placement == 2 ? n + 2 : n, placement == 1);
                FloatArea spectrum(n + 2, placement == 1);
                for (int i = 0; i < n; ++i)
                    source[i] = static_cast<float>(signal[i]);
                float* out = placement == 2 ? source.data() : spectrum.data();
                ASSERT_EQ(ippsFFTFwd_RToCCS_32f(source.data(), out, spec, nullptr), ippStsNoErr);
                ErrorMeter meter;
                for (std::size_t j = 0; j < bins.size(); ++j)
                    meter.add(Complex(out[2 * bins[j]], out[2 * bins[j] + 1]),
                              reference[j] * scaleOf(flag, n, true));
                EXPECT_LT(meter.relative(), kTolerance);
                EXPECT_EQ(out[1], 0.0f);       // DC has no imaginary part
                EXPECT_EQ(out[n + 1], 0.0f);   // nor has Nyquist
                if (placement < 2) {
                    EXPECT_EQ(source[0], static_cast<float>(signal[0]));
                }
                EXPECT_TRUE(source.guardsIntact() && spectrum.guardsIntact());
            }
            ippsFree(spec);
        }
    }
}

// Feeds a random half spectrum to the inverse and compares it with a direct sum. NaiveDft is not
// used, as it would need the mirrored upper half filled in first.
TEST(IppFFTTest, CcsInverseMatchesNaiveDftAndIgnoresEndImaginaryParts)
{
    for (int order = kSmallestOrder; order <= kLargestOrder; ++order) {
        const int n = 1 << order;
        const auto re = noise(n / 2 + 1, 11 * order), im = noise(n / 2 + 1, 11 * order + 5);
        // x[m] = X[0] + (-1)^m X[n/2] + 2 Re sum_{k=1}^{n/2-1} X[k] e^(2 pi i m k / n)
        const std::vector<int> indices = checkedIndices(n);
        std::vector<double> reference;
        for (int m : indices) {
            // Bins 0 and n / 2 have no mirror partner, so each counts once, and the latter only
            // changes sign from sample to sample. Their imaginary parts stay out of the sum.
            double sum = re[0] + (m % 2 == 0 ? re[n / 2] : -re[n / 2]);
            for (int k = 1; k < n / 2; ++k) {
                // Reducing m * k modulo n before the conversion keeps the angle below one turn,
                // where cos and sin lose no accuracy to a large argument.
                const double angle =
                    2.0 * std::numbers::pi * static_cast<double>(static_cast<long long>(m) * k % n) / n;
                // Bin k and its mirror n - k are conjugates and add up to twice the real part of
                // X[k] times the rotation.
                sum += 2.0 * (re[k] * std::cos(angle) - im[k] * std::sin(angle));
            }
            reference.push_back(sum);
        }
        for (int flag : kFlags) {
            IppsFFTSpec_R_32f* spec = nullptr;
            ASSERT_EQ(ippsFFTInitAlloc_R_32f(&spec, order, flag, ippAlgHintFast), ippStsNoErr);
            for (int placement = 0; placement < 3; ++placement) {   // aligned, misaligned, in place
                SCOPED_TRACE(::testing::Message()
                             << "n " << n << " flag " << flag << " placement " << placement);
                FloatArea spectrum(n + 2, placement == 1), out(n, placement == 1);
                for (int k = 0; k <= n / 2; ++k) {
                    spectrum[2 * k] = static_cast<float>(re[k]);
                    spectrum[2 * k + 1] = static_cast<float>(im[k]);
                }
                // Imaginary parts at DC and Nyquist have no meaning for a real signal.
                spectrum[1] = 0.75f;
                // The imaginary slot of bin n / 2 is 2 * (n / 2) + 1; for n = 16 that is index 17,
                // the last of 18 floats. The value is not zero, so using it would disturb the
                // result.
                spectrum[n + 1] = -0.5f;
                float* destination = placement == 2 ? spectrum.data() : out.data();
                ASSERT_EQ(ippsFFTInv_CCSToR_32f(spectrum.data(), destination, spec, nullptr), ippStsNoErr);
                ErrorMeter meter;
                // Each real sample converts to a Complex with a zero imaginary part, so the meter
                // compares plain reals.
                for (std::size_t j = 0; j < indices.size(); ++j)
                    meter.add(destination[indices[j]], reference[j] * scaleOf(flag, n, false));
                EXPECT_LT(meter.relative(), kTolerance);
                if (placement < 2) {
                    // The source spectrum is const to callers and must be left as it was.
                    EXPECT_EQ(spectrum[2], static_cast<float>(re[1]));
                    EXPECT_EQ(spectrum[1], 0.75f);
                }
                EXPECT_TRUE(spectrum.guardsIntact() && out.guardsIntact());
            }
            ippsFree(spec);
        }
    }
}

// Forward with one flag and back again gives the signal times the product of the two scalings.
TEST(IppFFTTest, RoundTripsRestoreTheSignal)
{
    const int order = 10, n = 1 << order;
    const auto signal = noise(n, 42);
    // The unscaled flag is left out because its round trip gives 1024 times the signal. For the
    // other three the factors cancel: with IPP_FFT_DIV_BY_SQRTN each direction multiplies by 1/32,
    // and 1024 / 32 / 32 is 1.
    for (int flag : {IPP_FFT_DIV_FWD_BY_N, IPP_FFT_DIV_INV_BY_N, IPP_FFT_DIV_BY_SQRTN}) {
        SCOPED_TRACE(flag);
        IppsFFTSpec_R_32f* real = nullptr;
        IppsFFTSpec_C_32f* complex = nullptr;
        ASSERT_EQ(ippsFFTInitAlloc_R_32f(&real, order, flag, ippAlgHintNone), ippStsNoErr);
        ASSERT_EQ(ippsFFTInitAlloc_C_32f(&complex, order, flag, ippAlgHintNone), ippStsNoErr);
        // The complex transform gets the real signal with a zero imaginary part, so im must come
        // back as zero after the round trip.
        std::vector<float> x(signal.begin(), signal.end()), zeros(n, 0.0f), spectrum(n + 2), back(n);
        std::vector<float> re(n), im(n);
        ASSERT_EQ(ippsFFTFwd_RToCCS_32f(x.data(), spectrum.data(), real, nullptr), ippStsNoErr);
        ASSERT_EQ(ippsFFTInv_CCSToR_32f(spectrum.data(), back.data(), real, nullptr), ippStsNoErr);
        ASSERT_EQ(ippsFFTFwd_CToC_32f(x.data(), zeros.data(), re.data(), im.data(), complex, nullptr),
                  ippStsNoErr);
        // The inverse runs over its own input, so re and im hold the restored signal afterwards.
        ASSERT_EQ(ippsFFTInv_CToC_32f(re.data(), im.data(), re.data(), im.data(), complex, nullptr),
                  ippStsNoErr);
        for (int i = 0; i < n; ++i) {
            ASSERT_NEAR(back[i], x[i], 1e-5);
            ASSERT_NEAR(re[i], x[i], 1e-5);
            ASSERT_NEAR(im[i], 0.0f, 1e-5);
        }
        ippsFree(real);
        // One set-up is released through each of the two free functions, as both must accept a
        // block from the InitAlloc calls.
        ippFree(complex);
    }
}

// These lengths lie below the range of the reference comparisons, and their results are small
// whole numbers that can be compared exactly.
TEST(IppFFTTest, SmallestOrdersWork)
{
    // Order 0 is the identity, order 1 the sum and difference.
    IppsFFTSpec_C_32f* spec = nullptr;
    ASSERT_EQ(ippsFFTInitAlloc_C_32f(&spec, 0, IPP_FFT_NODIV_BY_ANY, ippAlgHintFast), ippStsNoErr);
    // A length of one lets plain variables stand as the arrays, and the call runs in place.
    float re = 2.0f, im = -3.0f;
    ASSERT_EQ(ippsFFTFwd_CToC_32f(&re, &im, &re, &im, spec, nullptr), ippStsNoErr);
    EXPECT_EQ(re, 2.0f);
    EXPECT_EQ(im, -3.0f);
    ippsFree(spec);

    IppsFFTSpec_R_32f* real = nullptr;
    ASSERT_EQ(ippsFFTInitAlloc_R_32f(&real, 1, IPP_FFT_NODIV_BY_ANY, ippAlgHintFast), ippStsNoErr);
    const float x[2] = {1.0f, 3.0f};
    // The fill of 9 shows whether the zero imaginary parts are really written. The input 1, 3
    // gives a sum of 4 and a difference of -2, packed as 4, 0, -2, 0.
    float ccs[4] = {9, 9, 9, 9};
    ASSERT_EQ(ippsFFTFwd_RToCCS_32f(x, ccs, real, nullptr), ippStsNoErr);
    EXPECT_EQ(ccs[0], 4.0f);
    EXPECT_EQ(ccs[1], 0.0f);
    EXPECT_EQ(ccs[2], -2.0f);
    EXPECT_EQ(ccs[3], 0.0f);
    ippsFree(real);
}

// Passes one bad argument at a time where it can, so each status points to a single check. The
// failing calls come before the one successful init, whose set-up the transform checks then use.
TEST(IppFFTTest, SetUpAndTransformErrors)
{
    int a = 0, b = 0, c = 0;
    EXPECT_EQ(ippsFFTGetSize_C_32f(-1, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, &a, &b, &c), ippStsFftOrderErr);
    EXPECT_EQ(ippsFFTGetSize_R_32f(28, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, &a, &b, &c), ippStsFftOrderErr);
    // A flag must be exactly one of the scaling constants. The streamed value names the one that
    // failed.
    for (int badFlag : {0, 3, 5, 16, -1})
        EXPECT_EQ(ippsFFTGetSize_C_32f(4, badFlag, ippAlgHintFast, &a, &b, &c), ippStsFftFlagErr) << badFlag;
    EXPECT_EQ(ippsFFTGetSize_C_32f(4, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, nullptr, &b, &c),
              ippStsNullPtrErr);

    // These 1024 bytes have to hold the real set-up of order 4 that the successful init below
    // builds.
    Ipp8u* memory = ippsMalloc_8u(1024);
    IppsFFTSpec_R_32f* real = nullptr;
    EXPECT_EQ(ippsFFTInit_R_32f(nullptr, 4, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, memory, nullptr),
              ippStsNullPtrErr);
    EXPECT_EQ(ippsFFTInit_R_32f(&real, 4, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, nullptr, nullptr),
              ippStsNullPtrErr);
    EXPECT_EQ(ippsFFTInit_R_32f(&real, 4, 7, ippAlgHintFast, memory, nullptr), ippStsFftFlagErr);
    // A failed init must not hand out a set-up, even when the memory it was given is usable.
    EXPECT_EQ(real, nullptr);
    IppsFFTSpec_C_32fc* interleaved = nullptr;
    EXPECT_EQ(ippsFFTInitAlloc_C_32fc(&interleaved, 40, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast),
              ippStsFftOrderErr);
    EXPECT_EQ(ippsFFTInitAlloc_C_32fc(nullptr, 4, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast), ippStsNullPtrErr);

    // A null init buffer is accepted here, so it was not the cause of the errors above. The test
    // stops if this fails, because the calls below need real.
    ASSERT_EQ(ippsFFTInit_R_32f(&real, 4, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, memory, nullptr),
              ippStsNoErr);
    // 18 floats are n + 2 for order 4, enough for a packed spectrum.
    float x[18] = {}, y[18] = {};
    EXPECT_EQ(ippsFFTFwd_RToCCS_32f(nullptr, y, real, nullptr), ippStsNullPtrErr);
    EXPECT_EQ(ippsFFTFwd_RToCCS_32f(x, y, nullptr, nullptr), ippStsNullPtrErr);
    EXPECT_EQ(ippsFFTInv_CCSToR_32f(x, nullptr, real, nullptr), ippStsNullPtrErr);
    // A set-up set up for another kind of transform is refused.
    const auto* wrongKind = reinterpret_cast<const IppsFFTSpec_C_32f*>(real);
    // The cast only satisfies the compiler. The call has to recognise the kind from the set-up's
    // own contents and refuse before it transforms anything.
    EXPECT_EQ(ippsFFTFwd_CToC_32f(x, x, y, y, wrongKind, nullptr), ippStsContextMatchErr);
    EXPECT_EQ(ippsFFTFwd_CToC_32fc_I(reinterpret_cast<Ipp32fc*>(y),
                                     reinterpret_cast<const IppsFFTSpec_C_32fc*>(real), nullptr),
              ippStsContextMatchErr);
    // This call has both a null output and a set-up of the wrong kind; the null pointer must be
    // reported first.
    EXPECT_EQ(ippsFFTInv_CToC_32f(x, x, y, nullptr, wrongKind, nullptr), ippStsNullPtrErr);
    ippsFree(memory);
}

// Set-ups of one kind and size share their plans, and freeing one leaves the others working.
TEST(IppFFTTest, SetUpsAreIndependent)
{
    IppsFFTSpec_C_32fc* first = nullptr;
    IppsFFTSpec_C_32fc* second = nullptr;
    ASSERT_EQ(ippsFFTInitAlloc_C_32fc(&first, 5, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast), ippStsNoErr);
    // Same order but another flag: whatever the two share, the scaling has to stay with each
    // set-up.
    ASSERT_EQ(ippsFFTInitAlloc_C_32fc(&second, 5, IPP_FFT_NODIV_BY_ANY, ippAlgHintFast), ippStsNoErr);
    ippsFree(first);
    std::vector<Ipp32fc> data(32, Ipp32fc{1.0f, 0.0f});
    ASSERT_EQ(ippsFFTFwd_CToC_32fc_I(data.data(), second, nullptr), ippStsNoErr);
    // The sum of 32 ones, unscaled. The first set-up's division by n would give 1 instead.
    EXPECT_NEAR(data[0].re, 32.0f, 1e-5);
    EXPECT_NEAR(data[1].re, 0.0f, 1e-5);
    ippsFree(second);
}

// Effects are created on whatever thread the host likes; set-ups racing each other must all work.
TEST(IppFFTTest, SetUpFromSeveralThreadsAtOnce)
{
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it; failures is shared and
        // outlives the threads, which are joined below.
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 12; ++i) {
                // Orders run from 3 to 15. The threads start at 3, 8, 13 and 5 and each covers 12
                // of the 13 orders, so they meet on the same sizes at varying times.
                const int order = 3 + (t * 5 + i) % 13;
                const int n = 1 << order;
                IppsFFTSpec_R_32f* spec = nullptr;
                if (ippsFFTInitAlloc_R_32f(&spec, order, IPP_FFT_NODIV_BY_ANY, ippAlgHintFast) !=
                    ippStsNoErr) {
                    ++failures;
                    continue;
                }
                std::vector<float> ones(n, 1.0f), spectrum(n + 2);
                ippsFFTFwd_RToCCS_32f(ones.data(), spectrum.data(), spec, nullptr);
                // A constant signal puts n into bin 0 and nothing into bin 1, whose real part is
                // spectrum[2]. At n = 32768 neighbouring floats are more than 1e-3 apart, so bin 0
                // must be exact there.
                if (std::fabs(spectrum[0] - static_cast<float>(n)) > 1e-3f || std::fabs(spectrum[2]) > 1e-3f)
                    ++failures;
                ippsFree(spec);
            }
        });
    }
    // Joining comes before the count is read, and destroying a thread that is still joinable would
    // end the program.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

// Callers may build a set-up in memory of their own that is not aligned at all.
TEST(IppFFTTest, SetUpInUnalignedCallerMemory)
{
    int specSize = 0, initSize = 0, workSize = 0;
    ASSERT_EQ(ippsFFTGetSize_R_32f(6, IPP_FFT_NODIV_BY_ANY, ippAlgHintFast, &specSize, &initSize, &workSize),
              ippStsNoErr);
    // Three spare bytes leave the full specSize behind the shifted start. The vector owns the
    // memory, so the set-up is never passed to ippsFree and is valid only while the vector lives.
    std::vector<Ipp8u> memory(static_cast<std::size_t>(specSize) + 3);
    IppsFFTSpec_R_32f* spec = nullptr;
    ASSERT_EQ(ippsFFTInit_R_32f(&spec, 6, IPP_FFT_NODIV_BY_ANY, ippAlgHintFast, memory.data() + 3, nullptr),
              ippStsNoErr);
    std::vector<float> ones(64, 1.0f), spectrum(66), back(64);
    ASSERT_EQ(ippsFFTFwd_RToCCS_32f(ones.data(), spectrum.data(), spec, nullptr), ippStsNoErr);
    EXPECT_NEAR(spectrum[0], 64.0f, 1e-4);
    ASSERT_EQ(ippsFFTInv_CCSToR_32f(spectrum.data(), back.data(), spec, nullptr), ippStsNoErr);
    EXPECT_NEAR(back[17], 64.0f, 1e-3);   // unscaled both ways
}
