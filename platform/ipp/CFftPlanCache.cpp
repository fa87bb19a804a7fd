// Planning of the FFTW transforms behind the vector library's FFTs.
#include "CFftPlanCache.h"

#include <cstddef>

namespace ippfft {

namespace {

// Estimated plans: set-up stays quick and repeatable (no timing runs while an effect is created),
// and power-of-two sizes are fast with them. Without buffering, executing a plan allocates nothing
// (checked up to 2^18 points), which the audio thread relies on.
constexpr unsigned kAlignedFlags = FFTW_ESTIMATE | FFTW_NO_BUFFERING;
constexpr unsigned kUnalignedFlags = FFTW_ESTIMATE | FFTW_UNALIGNED | FFTW_NO_BUFFERING;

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
bool planVariants(PlanVariants& variants, PlanningArrays& arrays, Kind kind, int n, bool forward)
{
    switch (kind) {
    case Kind::ComplexSplit:
        // From one aligned scratch into another.
        variants.alignedOutOfPlace =
            planComplex(n, arrays.array(0, true), arrays.array(1, true), forward, kAlignedFlags);
        return variants.alignedOutOfPlace != nullptr;
    case Kind::ComplexInterleaved:
        if (!forward)
            return true;
        // From the caller's array into an aligned scratch; unaligned callers' arrays are still
        // float-aligned, and that plan makes no SIMD assumption.
        variants.alignedOutOfPlace =
            planComplex(n, arrays.array(0, true), arrays.array(1, true), true, kAlignedFlags);
        variants.unalignedOutOfPlace =
            planComplex(n, arrays.array(0, false), arrays.array(1, true), true, kUnalignedFlags);
        return variants.alignedOutOfPlace != nullptr && variants.unalignedOutOfPlace != nullptr;
    case Kind::Real:
        if (!forward) {
            // The inverse always reads an aligned copy of the spectrum; only the destination varies.
            variants.alignedOutOfPlace =
                planReal(n, arrays.array(0, true), arrays.array(1, true), false, kAlignedFlags);
            variants.unalignedOutOfPlace =
                planReal(n, arrays.array(0, true), arrays.array(1, false), false, kUnalignedFlags);
            return variants.alignedOutOfPlace != nullptr && variants.unalignedOutOfPlace != nullptr;
        }
        variants.alignedOutOfPlace =
            planReal(n, arrays.array(0, true), arrays.array(1, true), true, kAlignedFlags);
        variants.alignedInPlace =
            planReal(n, arrays.array(0, true), arrays.array(0, true), true, kAlignedFlags);
        variants.unalignedOutOfPlace =
            planReal(n, arrays.array(0, false), arrays.array(1, false), true, kUnalignedFlags);
        variants.unalignedInPlace =
            planReal(n, arrays.array(0, false), arrays.array(0, false), true, kUnalignedFlags);
        return variants.alignedOutOfPlace != nullptr && variants.alignedInPlace != nullptr &&
               variants.unalignedOutOfPlace != nullptr && variants.unalignedInPlace != nullptr;
    }
    return false;
}

void destroy(PlanVariants& v)
{
    for (fftwf_plan plan : {v.alignedOutOfPlace, v.alignedInPlace, v.unalignedOutOfPlace, v.unalignedInPlace})
        if (plan != nullptr)
            fftwf_destroy_plan(plan);
    v = PlanVariants{};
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
    for (auto& entry : mPlans) {
        destroy(entry.second->forward);
        destroy(entry.second->inverse);
    }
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
    const bool forwardMade = planVariants(plans->forward, arrays, kind, n, true);
    const bool inverseMade = planVariants(plans->inverse, arrays, kind, n, false);
    if (!forwardMade || !inverseMade) {
        destroy(plans->forward);
        destroy(plans->inverse);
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
