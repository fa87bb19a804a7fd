// Float-vector routines, reductions, buffer peak and complex FFT set-up on the vector library.
#include "CoreVectorHelpers.h"

#include "ipps.h"

#include <algorithm>
#include <cmath>

namespace Core {

namespace {
// The shared guard of the routines below; it checks two pointers, and the reductions pass their
// result as the second.
bool usable(const void* a, const void* b, int count)
{
    return a && b && count > 0;
}
}   // namespace

void BufferCopy_32f(const float* source, float* destination, int count)
{
    if (usable(source, destination, count)) {
        ippsCopy_32f(source, destination, count);
    }
}

void BufferSet_32f(float value, float* destination, int count)
{
    // There is only one pointer to check, so it fills both places.
    if (usable(destination, destination, count)) {
        ippsSet_32f(value, destination, count);
    }
}

void BufferZero_32f(float* destination, int count)
{
    if (usable(destination, destination, count)) {
        ippsZero_32f(destination, count);
    }
}

void BufferMulC_32f(const float* source, float factor, float* destination, int count)
{
    if (usable(source, destination, count)) {
        ippsMulC_32f(source, factor, destination, count);
    }
}

void BufferAdd_32f(const float* a, const float* b, float* destination, int count)
{
    // The guard covers the two inputs, so the destination of a three-pointer routine is tested
    // separately.
    if (usable(a, b, count) && destination) {
        ippsAdd_32f(a, b, destination, count);
    }
}

void BufferSub_32f(const float* a, const float* b, float* destination, int count)
{
    // The vector library subtracts its first operand from its second.
    if (usable(a, b, count) && destination) {
        // With a = 5 and b = 3 the swapped operands give 5 - 3 = 2.
        ippsSub_32f(b, a, destination, count);
    }
}

void BufferMul_32f(const float* a, const float* b, float* destination, int count)
{
    if (usable(a, b, count) && destination) {
        ippsMul_32f(a, b, destination, count);
    }
}

void BufferFClip_32f(const float* source, float* destination, int count)
{
    if (usable(source, destination, count)) {
        // The first pair is the lower limit and its replacement, the second the upper: -1.5
        // becomes -1, 1.5 becomes 1 and 0.4 stays.
        ippsThreshold_LTValGTVal_32f(source, destination, count, -1.0f, -1.0f, 1.0f, 1.0f);
    }
}

void BufferMax_32f(const float* values, int count, float* result)
{
    if (usable(values, result, count)) {
        ippsMax_32f(values, count, result);
    }
}

void BufferMin_32f(const float* values, int count, float* result)
{
    if (usable(values, result, count)) {
        ippsMin_32f(values, count, result);
    }
}

void BufferSum_32f(const float* values, int count, float* result)
{
    if (usable(values, result, count)) {
        // The hint prefers speed to accuracy in the summation.
        ippsSum_32f(values, count, result, ippAlgHintFast);
    }
}

// One pass finds both extremes: a minimum of -0.8 and a maximum of 0.5 give 0.8. Unlike the
// reductions above, it writes 0 for unusable input, so callers need no preset.
void BufferAbsMax_32f(const float* buffer, int length, float* out)
{
    if (!out) {
        return;
    }
    Ipp32f minimum = 0.0f;
    Ipp32f maximum = 0.0f;
    if (!buffer || length <= 0 || ippsMinMax_32f(buffer, length, &minimum, &maximum) != ippStsNoErr) {
        *out = 0.0f;
        return;
    }
    *out = std::max(std::fabs(minimum), std::fabs(maximum));
}

// Works in three stages: query the sizes, allocate all blocks, then initialise. Both outputs are
// nulled before the first stage, so each later error return leaves them null.
IppStatus my_ippsFFTInitAlloc_C_32fc(FFTSpec_C_32fc** spec, int order, int flag, IppHintAlgorithm hint,
                                     unsigned char** workBuffer)
{
    if (!spec || !workBuffer) {
        return ippStsNullPtrErr;
    }
    *spec = nullptr;
    *workBuffer = nullptr;
    int specSize = 0;
    int initSize = 0;
    int workSize = 0;
    IppStatus status = ippsFFTGetSize_C_32f(order, flag, hint, &specSize, &initSize, &workSize);
    // Nothing has been allocated yet, so this return has nothing to free.
    if (status != ippStsNoErr) {
        return status;
    }
    // A size of 0 still gives a valid (one-byte) block, so callers can always free what they got.
    Ipp8u* specMemory = ippsMalloc_8u(std::max(specSize, 1));
    // An initialisation size of 0 is legitimate and leaves this pointer null, which is why the
    // check below counts null as a failure only when a size was asked for.
    Ipp8u* initMemory = initSize > 0 ? ippsMalloc_8u(initSize) : nullptr;
    Ipp8u* work = ippsMalloc_8u(std::max(workSize, 1));
    if (!specMemory || !work || (initSize > 0 && !initMemory)) {
        status = ippStsMemAllocErr;
    } else {
        ippsZero_8u(work, std::max(workSize, 1));
        // The record is built in specMemory, so that block must outlive this call on success.
        status = ippsFFTInit_C_32fc(spec, order, flag, hint, specMemory, initMemory);
    }
    // Only the initialisation uses this block, so it is released on success and failure alike.
    ippsFree(initMemory);
    // Failed allocations and a failed initialisation both end here. The handed-out pointer is
    // cleared before its memory goes, so the caller cannot keep a dangling one.
    if (status != ippStsNoErr) {
        *spec = nullptr;
        ippsFree(specMemory);
        ippsFree(work);
        return status;
    }
    *workBuffer = work;
    return ippStsNoErr;
}

}   // namespace Core
