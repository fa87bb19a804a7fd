// Planning of the FFTW transforms behind the vector library's FFTs.
#include "CFftPlanCache.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace ippfft {

namespace {

// Estimated plans: set-up stays quick and repeatable (no timing runs while an effect is created),
// and power-of-two sizes are fast with them. Without buffering, executing a plan allocates nothing
// (checked up to 2^18 points), which the audio thread relies on.
constexpr unsigned kAlignedFlags = FFTW_ESTIMATE | FFTW_NO_BUFFERING;
constexpr unsigned kUnalignedFlags = FFTW_ESTIMATE | FFTW_UNALIGNED | FFTW_NO_BUFFERING;
// From 2048 complex points on FFTW's estimate misses the fast plans by a third or more, so the
// aligned complex transforms (and the half-length ones the real transforms run through) are
// measured there: 80 to 350 ms per plan, once per size in the process. Beyond 32768 points
// measuring would take seconds.
constexpr unsigned kMeasuredFlags = FFTW_MEASURE | FFTW_NO_BUFFERING;
constexpr int kSmallestMeasured = 2048;
constexpr int kLargestMeasured = 32768;

unsigned complexFlags(int n)
{
    return n >= kSmallestMeasured && n <= kLargestMeasured ? kMeasuredFlags : kAlignedFlags;
}

// Scratch arrays to plan with: the aligned ones as FFTW allocates them, the unaligned ones one float
// further on so that FFTW sees them as unaligned.
class PlanningArrays
{
public:
    explicit PlanningArrays(std::size_t floats)
    {
        for (float*& block : mBlocks)
            block = fftwf_alloc_real(floats + 1);
    }
    ~PlanningArrays()
    {
        for (float* block : mBlocks)
            fftwf_free(block);
    }
    PlanningArrays(const PlanningArrays&) = delete;
    PlanningArrays& operator=(const PlanningArrays&) = delete;

    bool valid() const
    {
        for (float* block : mBlocks)
            if (block == nullptr)
                return false;
        return true;
    }
    float* array(int index, bool aligned) { return mBlocks[index] + (aligned ? 0 : 1); }

private:
    float* mBlocks[2] = {};
};

fftwf_plan planComplex(int n, float* in, float* out, bool forward, unsigned flags)
{
    return fftwf_plan_dft_1d(n, reinterpret_cast<fftwf_complex*>(in), reinterpret_cast<fftwf_complex*>(out),
                             forward ? FFTW_FORWARD : FFTW_BACKWARD, flags);
}

fftwf_plan planReal(int n, float* in, float* out, bool forward, unsigned flags)
{
    if (forward)
        return fftwf_plan_dft_r2c_1d(n, in, reinterpret_cast<fftwf_complex*>(out), flags);
    return fftwf_plan_dft_c2r_1d(n, reinterpret_cast<fftwf_complex*>(in), out, flags);
}

// Plans the variants of one direction; returns false when FFTW could not make one that is needed.
// A packed real set needs FFTW's own real plans only for the forward transform in place.
bool planVariants(PlanVariants& variants, PlanningArrays& arrays, Kind kind, int n, bool forward, bool packed)
{
    switch (kind) {
    case Kind::ComplexSplit:
        // From one aligned scratch into another.
        variants.alignedOutOfPlace =
            planComplex(n, arrays.array(0, true), arrays.array(1, true), forward, complexFlags(n));
        return variants.alignedOutOfPlace != nullptr;
    case Kind::ComplexInterleaved:
        if (!forward)
            return true;
        // From the caller's array into an aligned scratch; unaligned callers' arrays are still
        // float-aligned, and that plan makes no SIMD assumption.
        variants.alignedOutOfPlace =
            planComplex(n, arrays.array(0, true), arrays.array(1, true), true, complexFlags(n));
        variants.unalignedOutOfPlace =
            planComplex(n, arrays.array(0, false), arrays.array(1, true), true, kUnalignedFlags);
        return variants.alignedOutOfPlace != nullptr && variants.unalignedOutOfPlace != nullptr;
    case Kind::Real:
        if (!forward) {
            if (packed)
                return true;
            // The inverse always reads an aligned copy of the spectrum; only the destination varies.
            variants.alignedOutOfPlace =
                planReal(n, arrays.array(0, true), arrays.array(1, true), false, kAlignedFlags);
            variants.unalignedOutOfPlace =
                planReal(n, arrays.array(0, true), arrays.array(1, false), false, kUnalignedFlags);
            return variants.alignedOutOfPlace != nullptr && variants.unalignedOutOfPlace != nullptr;
        }
        variants.alignedInPlace =
            planReal(n, arrays.array(0, true), arrays.array(0, true), true, kAlignedFlags);
        variants.unalignedInPlace =
            planReal(n, arrays.array(0, false), arrays.array(0, false), true, kUnalignedFlags);
        if (variants.alignedInPlace == nullptr || variants.unalignedInPlace == nullptr)
            return false;
        if (packed)
            return true;
        variants.alignedOutOfPlace =
            planReal(n, arrays.array(0, true), arrays.array(1, true), true, kAlignedFlags);
        variants.unalignedOutOfPlace =
            planReal(n, arrays.array(0, false), arrays.array(1, false), true, kUnalignedFlags);
        return variants.alignedOutOfPlace != nullptr && variants.unalignedOutOfPlace != nullptr;
    }
    return false;
}

// The complex transforms of half the length behind a packed real transform, and its twiddles.
bool planHalfLength(PlanSet& plans, PlanningArrays& arrays, int half)
{
    const unsigned flags = complexFlags(half);
    PlanVariants& forward = plans.halfForward;
    forward.alignedOutOfPlace = planComplex(half, arrays.array(0, true), arrays.array(1, true), true, flags);
    forward.unalignedOutOfPlace =
        planComplex(half, arrays.array(0, false), arrays.array(1, false), true, kUnalignedFlags);
    PlanVariants& inverse = plans.halfInverse;
    inverse.alignedOutOfPlace = planComplex(half, arrays.array(0, true), arrays.array(1, true), false, flags);
    inverse.unalignedOutOfPlace =
        planComplex(half, arrays.array(0, true), arrays.array(1, false), false, kUnalignedFlags);
    if (forward.alignedOutOfPlace == nullptr || forward.unalignedOutOfPlace == nullptr ||
        inverse.alignedOutOfPlace == nullptr || inverse.unalignedOutOfPlace == nullptr)
        return false;
    const int count = half / 2 + 1;
    plans.twiddleRe.resize(static_cast<std::size_t>(count));
    plans.twiddleIm.resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / (2.0 * half);
        plans.twiddleRe[static_cast<std::size_t>(k)] = static_cast<float>(std::cos(angle));
        plans.twiddleIm[static_cast<std::size_t>(k)] = static_cast<float>(-std::sin(angle));
    }
    return true;
}

void destroy(PlanSet& plans)
{
    for (PlanVariants* variants : {&plans.forward, &plans.inverse, &plans.halfForward, &plans.halfInverse}) {
        for (fftwf_plan plan : {variants->alignedOutOfPlace, variants->alignedInPlace,
                                variants->unalignedOutOfPlace, variants->unalignedInPlace})
            if (plan != nullptr)
                fftwf_destroy_plan(plan);
        *variants = PlanVariants{};
    }
}

}   // namespace

CFftPlanCache& CFftPlanCache::instance()
{
    static CFftPlanCache cache;
    return cache;
}

CFftPlanCache::CFftPlanCache()
{
    // Every bundle carries its own copy of this cache but all share the one FFTW library, whose
    // planner is not otherwise safe against a second bundle planning on another thread.
    fftwf_make_planner_thread_safe();
}

CFftPlanCache::~CFftPlanCache()
{
    for (auto& entry : mPlans)
        destroy(*entry.second);
}

const PlanSet* CFftPlanCache::get(Kind kind, int order)
{
    std::lock_guard<std::mutex> guard(mLock);
    auto found = mPlans.find({kind, order});
    if (found != mPlans.end())
        return found->second.get();
    std::unique_ptr<PlanSet> plans = makePlans(kind, order);
    if (!plans)
        return nullptr;
    const PlanSet* result = plans.get();
    mPlans.emplace(std::make_pair(kind, order), std::move(plans));
    return result;
}

std::unique_ptr<PlanSet> CFftPlanCache::makePlans(Kind kind, int order)
{
    const int n = 1 << order;
    // Room for n complex values plus the two extra floats of a CCS spectrum.
    PlanningArrays arrays(2 * static_cast<std::size_t>(n) + 2);
    if (!arrays.valid())
        return nullptr;
    auto plans = std::make_unique<PlanSet>();
    plans->length = n;
    const bool packed = kind == Kind::Real && order >= kSmallestPackedOrder;
    const bool made = planVariants(plans->forward, arrays, kind, n, true, packed) &&
                      planVariants(plans->inverse, arrays, kind, n, false, packed) &&
                      (!packed || planHalfLength(*plans, arrays, n / 2));
    if (!made) {
        destroy(*plans);
        return nullptr;
    }
    return plans;
}

bool isSimdAligned(const void* a, const void* b, const void* c, const void* d)
{
    for (const void* p : {a, b, c, d})
        if (p != nullptr && fftwf_alignment_of(static_cast<float*>(const_cast<void*>(p))) != 0)
            return false;
    return true;
}

}   // namespace ippfft
