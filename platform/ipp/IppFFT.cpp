// FFT set-up and transforms of the vector library, run on FFTW plans.
#include "CFftPlanCache.h"
#include "IppRealPacking.h"
#include "IppSimd.h"
#include "ipps.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

constexpr std::uint32_t kSpecMagic = 0x71464654;   // marks memory that Init has set up
constexpr int kMaxOrder = 26;                      // keeps every size GetSize reports within an int
constexpr std::uintptr_t kSpecAlignment = 64;
constexpr int kInitBufferSize = 64;   // handed out because callers allocate it; never needed

struct alignas(kSpecAlignment) FftSpec
{
    std::uint32_t magic;
    ippfft::Kind kind;
    int length;
    float forwardScale;
    float inverseScale;
    const ippfft::PlanSet* plans;
    float* scratch;   // right after the set-up: 4 x length floats (complex) or length + 2 (real)
};

// Bytes of the scratch a transform works in, aligned for FFTW: two interleaved arrays of 2^order
// complex values for the complex kinds, one CCS spectrum for the real kind.
int scratchBytes(int order, bool complex)
{
    const int floats = complex ? 4 * (1 << order) : (1 << order) + 2;
    return static_cast<int>(sizeof(float)) * floats + static_cast<int>(kSpecAlignment);
}

// Room to align the set-up, the set-up and its own scratch, which a transform uses when the caller
// gives no work buffer.
int specBytes(int order, bool complex)
{
    return static_cast<int>(kSpecAlignment + sizeof(FftSpec)) + scratchBytes(order, complex);
}

float* alignedScratch(void* memory)
{
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(memory);
    return reinterpret_cast<float*>((address + kSpecAlignment - 1) & ~(kSpecAlignment - 1));
}

IppStatus checkOrderAndFlag(int order, int flag)
{
    if (order < 0 || order > kMaxOrder)
        return ippStsFftOrderErr;
    if (flag != IPP_FFT_DIV_FWD_BY_N && flag != IPP_FFT_DIV_INV_BY_N && flag != IPP_FFT_DIV_BY_SQRTN &&
        flag != IPP_FFT_NODIV_BY_ANY)
        return ippStsFftFlagErr;
    return ippStsNoErr;
}

IppStatus getSize(int order, int flag, bool complex, int* specSize, int* specBufferSize, int* bufferSize)
{
    if (specSize == nullptr || specBufferSize == nullptr || bufferSize == nullptr)
        return ippStsNullPtrErr;
    const IppStatus status = checkOrderAndFlag(order, flag);
    if (status != ippStsNoErr)
        return status;
    *specSize = specBytes(order, complex);
    *specBufferSize = kInitBufferSize;
    *bufferSize = scratchBytes(order, complex);
    return ippStsNoErr;
}

template <typename SpecType>
IppStatus init(SpecType** result, ippfft::Kind kind, int order, int flag, Ipp8u* memory)
{
    if (result == nullptr || memory == nullptr)
        return ippStsNullPtrErr;
    const IppStatus status = checkOrderAndFlag(order, flag);
    if (status != ippStsNoErr)
        return status;
    const ippfft::PlanSet* plans = ippfft::CFftPlanCache::instance().get(kind, order);
    if (plans == nullptr)
        return ippStsMemAllocErr;

    auto* spec = new (alignedScratch(memory)) FftSpec{};
    const float n = static_cast<float>(plans->length);
    spec->magic = kSpecMagic;
    spec->kind = kind;
    spec->length = plans->length;
    spec->forwardScale = flag == IPP_FFT_DIV_FWD_BY_N ? 1.0f / n : 1.0f;
    spec->inverseScale = flag == IPP_FFT_DIV_INV_BY_N ? 1.0f / n : 1.0f;
    if (flag == IPP_FFT_DIV_BY_SQRTN) {
        spec->forwardScale = 1.0f / std::sqrt(n);
        spec->inverseScale = spec->forwardScale;
    }
    spec->plans = plans;
    spec->scratch = alignedScratch(spec + 1);
    *result = reinterpret_cast<SpecType*>(spec);
    return ippStsNoErr;
}

template <typename SpecType> IppStatus initAlloc(SpecType** result, ippfft::Kind kind, int order, int flag)
{
    if (result == nullptr)
        return ippStsNullPtrErr;
    const IppStatus status = checkOrderAndFlag(order, flag);
    if (status != ippStsNoErr)
        return status;
    // The allocator's blocks are 64-byte aligned, so the set-up starts at the block itself and
    // the pointer handed out is the one ippsFree takes.
    Ipp8u* memory = ippsMalloc_8u(specBytes(order, kind != ippfft::Kind::Real));
    if (memory == nullptr)
        return ippStsMemAllocErr;
    const IppStatus initStatus = init(result, kind, order, flag, memory);
    if (initStatus != ippStsNoErr)
        ippsFree(memory);
    return initStatus;
}

// The set-up behind a caller's pointer, or null when it was not set up for this kind.
const FftSpec* specOf(const void* pointer, ippfft::Kind kind)
{
    const auto* spec = static_cast<const FftSpec*>(pointer);
    if (spec->magic != kSpecMagic || spec->kind != kind)
        return nullptr;
    return spec;
}

void scale(float* values, int count, float factor)
{
    if (factor == 1.0f)
        return;
    for (int i = 0; i < count; ++i)
        values[i] *= factor;
}

// Split arrays into interleaved complex values, eight at a time.
IPP_SIMD_CLONES void interleave(const float* re, const float* im, float* complex, int n)
{
    int i = 0;
    for (; i + ippsimd::kLanes <= n; i += ippsimd::kLanes)
        ippsimd::storeComplex(complex + 2 * i, ippsimd::load(re + i), ippsimd::load(im + i));
    for (; i < n; ++i) {
        complex[2 * i] = re[i];
        complex[2 * i + 1] = im[i];
    }
}

// Interleaved complex values into split arrays, each times factor.
IPP_SIMD_CLONES void deinterleave(const float* complex, float factor, float* re, float* im, int n)
{
    int i = 0;
    for (; i + ippsimd::kLanes <= n; i += ippsimd::kLanes) {
        ippsimd::Float8 realParts, imaginaryParts;
        ippsimd::loadComplex(complex + 2 * i, realParts, imaginaryParts);
        ippsimd::store(re + i, realParts * factor);
        ippsimd::store(im + i, imaginaryParts * factor);
    }
    for (; i < n; ++i) {
        re[i] = complex[2 * i] * factor;
        im[i] = complex[2 * i + 1] * factor;
    }
}

IppStatus splitTransform(const Ipp32f* sourceRe, const Ipp32f* sourceIm, Ipp32f* destinationRe,
                         Ipp32f* destinationIm, const void* specPointer, Ipp8u* workBuffer, bool forward)
{
    if (sourceRe == nullptr || sourceIm == nullptr || destinationRe == nullptr || destinationIm == nullptr ||
        specPointer == nullptr)
        return ippStsNullPtrErr;
    const FftSpec* spec = specOf(specPointer, ippfft::Kind::ComplexSplit);
    if (spec == nullptr)
        return ippStsContextMatchErr;
    const int n = spec->length;
    // Going through the scratches also makes every overlap of source and destination safe.
    float* input = workBuffer != nullptr ? alignedScratch(workBuffer) : spec->scratch;
    float* output = input + 2 * n;
    interleave(sourceRe, sourceIm, input, n);
    const ippfft::PlanVariants& plans = forward ? spec->plans->forward : spec->plans->inverse;
    fftwf_execute_dft(plans.alignedOutOfPlace, reinterpret_cast<fftwf_complex*>(input),
                      reinterpret_cast<fftwf_complex*>(output));
    deinterleave(output, forward ? spec->forwardScale : spec->inverseScale, destinationRe, destinationIm, n);
    return ippStsNoErr;
}

}   // namespace

extern "C" {

IppStatus ippsFFTGetSize_C_32f(int order, int flag, IppHintAlgorithm, int* pSpecSize, int* pSpecBufferSize,
                               int* pBufferSize)
{
    return getSize(order, flag, true, pSpecSize, pSpecBufferSize, pBufferSize);
}

IppStatus ippsFFTGetSize_R_32f(int order, int flag, IppHintAlgorithm, int* pSpecSize, int* pSpecBufferSize,
                               int* pBufferSize)
{
    return getSize(order, flag, false, pSpecSize, pSpecBufferSize, pBufferSize);
}

IppStatus ippsFFTInit_C_32f(IppsFFTSpec_C_32f** ppFFTSpec, int order, int flag, IppHintAlgorithm,
                            Ipp8u* pSpec, Ipp8u*)
{
    return init(ppFFTSpec, ippfft::Kind::ComplexSplit, order, flag, pSpec);
}

IppStatus ippsFFTInit_C_32fc(IppsFFTSpec_C_32fc** ppFFTSpec, int order, int flag, IppHintAlgorithm,
                             Ipp8u* pSpec, Ipp8u*)
{
    return init(ppFFTSpec, ippfft::Kind::ComplexInterleaved, order, flag, pSpec);
}

IppStatus ippsFFTInit_R_32f(IppsFFTSpec_R_32f** ppFFTSpec, int order, int flag, IppHintAlgorithm,
                            Ipp8u* pSpec, Ipp8u*)
{
    return init(ppFFTSpec, ippfft::Kind::Real, order, flag, pSpec);
}

IppStatus ippsFFTInitAlloc_C_32f(IppsFFTSpec_C_32f** ppFFTSpec, int order, int flag, IppHintAlgorithm)
{
    return initAlloc(ppFFTSpec, ippfft::Kind::ComplexSplit, order, flag);
}

IppStatus ippsFFTInitAlloc_C_32fc(IppsFFTSpec_C_32fc** ppFFTSpec, int order, int flag, IppHintAlgorithm)
{
    return initAlloc(ppFFTSpec, ippfft::Kind::ComplexInterleaved, order, flag);
}

IppStatus ippsFFTInitAlloc_R_32f(IppsFFTSpec_R_32f** ppFFTSpec, int order, int flag, IppHintAlgorithm)
{
    return initAlloc(ppFFTSpec, ippfft::Kind::Real, order, flag);
}

IppStatus ippsFFTFwd_CToC_32fc_I(Ipp32fc* pSrcDst, const IppsFFTSpec_C_32fc* pFFTSpec, Ipp8u* pBuffer)
{
    if (pSrcDst == nullptr || pFFTSpec == nullptr)
        return ippStsNullPtrErr;
    const FftSpec* spec = specOf(pFFTSpec, ippfft::Kind::ComplexInterleaved);
    if (spec == nullptr)
        return ippStsContextMatchErr;
    float* output = pBuffer != nullptr ? alignedScratch(pBuffer) : spec->scratch;
    const fftwf_plan plan = ippfft::isSimdAligned(pSrcDst) ? spec->plans->forward.alignedOutOfPlace
                                                           : spec->plans->forward.unalignedOutOfPlace;
    fftwf_execute_dft(plan, reinterpret_cast<fftwf_complex*>(pSrcDst),
                      reinterpret_cast<fftwf_complex*>(output));
    auto* data = reinterpret_cast<float*>(pSrcDst);
    const float factor = spec->forwardScale;
    for (int i = 0; i < 2 * spec->length; ++i)
        data[i] = output[i] * factor;
    return ippStsNoErr;
}

IppStatus ippsFFTFwd_CToC_32f(const Ipp32f* pSrcRe, const Ipp32f* pSrcIm, Ipp32f* pDstRe, Ipp32f* pDstIm,
                              const IppsFFTSpec_C_32f* pFFTSpec, Ipp8u* pBuffer)
{
    return splitTransform(pSrcRe, pSrcIm, pDstRe, pDstIm, pFFTSpec, pBuffer, true);
}

IppStatus ippsFFTInv_CToC_32f(const Ipp32f* pSrcRe, const Ipp32f* pSrcIm, Ipp32f* pDstRe, Ipp32f* pDstIm,
                              const IppsFFTSpec_C_32f* pFFTSpec, Ipp8u* pBuffer)
{
    return splitTransform(pSrcRe, pSrcIm, pDstRe, pDstIm, pFFTSpec, pBuffer, false);
}

IppStatus ippsFFTFwd_RToCCS_32f(const Ipp32f* pSrc, Ipp32f* pDst, const IppsFFTSpec_R_32f* pFFTSpec, Ipp8u*)
{
    if (pSrc == nullptr || pDst == nullptr || pFFTSpec == nullptr)
        return ippStsNullPtrErr;
    const FftSpec* spec = specOf(pFFTSpec, ippfft::Kind::Real);
    if (spec == nullptr)
        return ippStsContextMatchErr;
    auto* source = const_cast<float*>(pSrc);
    const ippfft::PlanSet& plans = *spec->plans;
    const bool aligned = ippfft::isSimdAligned(pSrc, pDst);
    if (plans.isPacked() && source != pDst) {
        // The signal read as complex pairs goes through the half-length transform straight into the
        // destination, which is then unpacked in place (and scaled on the way).
        const fftwf_plan plan =
            aligned ? plans.halfForward.alignedOutOfPlace : plans.halfForward.unalignedOutOfPlace;
        fftwf_execute_dft(plan, reinterpret_cast<fftwf_complex*>(source),
                          reinterpret_cast<fftwf_complex*>(pDst));
        ippfft::unpackRealSpectrum(pDst, spec->length / 2, plans.twiddleRe.data(), plans.twiddleIm.data(),
                                   spec->forwardScale);
        return ippStsNoErr;
    }
    const fftwf_plan plan = plans.forward.pick(source == pDst, aligned);
    fftwf_execute_dft_r2c(plan, source, reinterpret_cast<fftwf_complex*>(pDst));
    scale(pDst, spec->length + 2, spec->forwardScale);
    return ippStsNoErr;
}

IppStatus ippsFFTInv_CCSToR_32f(const Ipp32f* pSrc, Ipp32f* pDst, const IppsFFTSpec_R_32f* pFFTSpec,
                                Ipp8u* pBuffer)
{
    if (pSrc == nullptr || pDst == nullptr || pFFTSpec == nullptr)
        return ippStsNullPtrErr;
    const FftSpec* spec = specOf(pFFTSpec, ippfft::Kind::Real);
    if (spec == nullptr)
        return ippStsContextMatchErr;
    const ippfft::PlanSet& plans = *spec->plans;
    // The transform always runs from an aligned scratch, which also covers source = destination:
    // FFTW's real inverse overwrites its input, and keeping it (or, for some sizes, working in place
    // on an unaligned array) would allocate.
    float* scratch = pBuffer != nullptr ? alignedScratch(pBuffer) : spec->scratch;
    const bool aligned = ippfft::isSimdAligned(pDst);
    if (plans.isPacked()) {
        // Packed into the half-length spectrum (and scaled on the way), whose inverse is the signal
        // as complex pairs.
        ippfft::packRealSpectrum(pSrc, scratch, spec->length / 2, plans.twiddleRe.data(),
                                 plans.twiddleIm.data(), spec->inverseScale);
        const fftwf_plan plan =
            aligned ? plans.halfInverse.alignedOutOfPlace : plans.halfInverse.unalignedOutOfPlace;
        fftwf_execute_dft(plan, reinterpret_cast<fftwf_complex*>(scratch),
                          reinterpret_cast<fftwf_complex*>(pDst));
        return ippStsNoErr;
    }
    std::memcpy(scratch, pSrc, static_cast<std::size_t>(spec->length + 2) * sizeof(float));
    fftwf_execute_dft_c2r(plans.inverse.pick(false, aligned), reinterpret_cast<fftwf_complex*>(scratch),
                          pDst);
    scale(pDst, spec->length, spec->inverseScale);
    return ippStsNoErr;
}

}   // extern "C"
