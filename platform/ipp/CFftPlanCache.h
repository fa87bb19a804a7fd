// FFTW plans behind the vector library's FFTs, made once per transform kind and size.
#pragma once

#include <fftw3.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace ippfft {

enum class Kind
{
    ComplexSplit,         // separate real and imaginary arrays, transformed through interleaved scratches
    ComplexInterleaved,   // Ipp32fc arrays
    Real,                 // real signal <-> CCS spectrum
};

// One plan per data layout a call can hand in. FFTW runs a plan on new arrays only when they are
// placed like the arrays it was planned with: in place or not, SIMD-aligned or not, and for split
// arrays with the same distance between real and imaginary parts. That last condition cannot hold
// for callers' split arrays, so those are interleaved into an aligned scratch first. Complex
// transforms and the real inverse always run out of place with a scratch on one side: FFTW's
// in-place plans of those may allocate while they execute.
struct PlanVariants
{
    fftwf_plan alignedOutOfPlace = nullptr;
    fftwf_plan alignedInPlace = nullptr;
    fftwf_plan unalignedOutOfPlace = nullptr;
    fftwf_plan unalignedInPlace = nullptr;

    fftwf_plan pick(bool inPlace, bool aligned) const
    {
        if (aligned)
            return inPlace ? alignedInPlace : alignedOutOfPlace;
        return inPlace ? unalignedInPlace : unalignedOutOfPlace;
    }
};

// Forward and inverse plans of one kind and size. Only the variants the kind uses are made: split
// complex the aligned out-of-place ones, interleaved complex the out-of-place forward ones, real all
// four forward ones and the out-of-place inverse ones.
//
// Real transforms of kSmallestPackedOrder and more are packed instead: complex transforms of half
// the length with their twiddle factors run them out of place (IppRealPacking.h), as FFTW's complex
// plans are much faster than its real ones; of FFTW's real plans only the forward in-place ones
// remain.
struct PlanSet
{
    int length = 0;
    PlanVariants forward;
    PlanVariants inverse;
    PlanVariants halfForward;       // out of place, aligned and unaligned
    PlanVariants halfInverse;       // out of place from an aligned scratch, to aligned or unaligned output
    std::vector<float> twiddleRe;   // cos(2 pi k / length), k = 0 .. length / 4
    std::vector<float> twiddleIm;   // -sin(2 pi k / length)

    bool isPacked() const { return !twiddleRe.empty(); }
};

constexpr int kSmallestPackedOrder = 3;

// Process-wide, bounded store of plan sets (one per kind and order), kept until the library is
// unloaded. get() plans under a lock and so belongs to set-up code, never to the audio thread; the
// sets it returns stay valid and may be executed from any thread at the same time.
class CFftPlanCache
{
public:
    static CFftPlanCache& instance();

    // Null when FFTW cannot plan this size.
    const PlanSet* get(Kind kind, int order);

    ~CFftPlanCache();

private:
    CFftPlanCache();
    std::unique_ptr<PlanSet> makePlans(Kind kind, int order);

    std::mutex mLock;
    std::map<std::pair<Kind, int>, std::unique_ptr<PlanSet>> mPlans;
};

// True when every pointer is placed like the arrays of the aligned plans.
bool isSimdAligned(const void* a, const void* b = nullptr, const void* c = nullptr, const void* d = nullptr);

}   // namespace ippfft
