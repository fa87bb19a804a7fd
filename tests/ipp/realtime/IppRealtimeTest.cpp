// The FFT transforms run on the audio thread, so they must not allocate. This program counts the C
// allocator's calls (it is built without sanitisers, which own them).
#include "AllocationCounter.h"
#include "ipp.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

// Runs the FFT transforms while counting allocator calls and expects a count of zero for orders 0
// to 18. The first test shows that the counter notices an allocation, without which a zero would
// prove nothing. For each order, specs and buffers are created before the counter and freed after
// it has been read.
TEST(IppRealtimeTest, CounterSeesAllocations)
{
    AllocationCounter counter;
    void* block = ippsMalloc_8u(100);
    EXPECT_GE(counter.allocations(), 1);
    ippsFree(block);
}

// Every transform, with and without a work buffer, aligned and misaligned, in and out of place.
TEST(IppRealtimeTest, TransformsDoNotAllocate)
{
    for (int order = 0; order <= 18; ++order) {
        SCOPED_TRACE(order);
        const int n = 1 << order;
        IppsFFTSpec_R_32f* real = nullptr;
        IppsFFTSpec_C_32f* split = nullptr;
        IppsFFTSpec_C_32fc* interleaved = nullptr;
        ASSERT_EQ(ippsFFTInitAlloc_R_32f(&real, order, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast), ippStsNoErr);
        ASSERT_EQ(ippsFFTInitAlloc_C_32f(&split, order, IPP_FFT_DIV_INV_BY_N, ippAlgHintFast), ippStsNoErr);
        ASSERT_EQ(ippsFFTInitAlloc_C_32fc(&interleaved, order, IPP_FFT_DIV_BY_SQRTN, ippAlgHintFast),
                  ippStsNoErr);
        // The second size query overwrites specSize and initSize, but the two work sizes are kept
        // apart because real and complex transforms report their own.
        int specSize = 0, initSize = 0, workSize = 0, realWorkSize = 0;
        ippsFFTGetSize_C_32f(order, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, &specSize, &initSize, &workSize);
        ippsFFTGetSize_R_32f(order, IPP_FFT_DIV_FWD_BY_N, ippAlgHintFast, &specSize, &initSize,
                             &realWorkSize);
        Ipp8u* work = ippsMalloc_8u(workSize);
        Ipp8u* realWork = ippsMalloc_8u(realWorkSize);
        // 2 * n floats hold n interleaved complex values, and the 8 extra leave room for the
        // offsets below.
        Ipp32f* a = ippsMalloc_32f(2 * n + 8);
        Ipp32f* b = ippsMalloc_32f(2 * n + 8);
        Ipp32f* c = ippsMalloc_32f(2 * n + 8);
        Ipp32f* d = ippsMalloc_32f(2 * n + 8);
        for (Ipp32f* p : {a, b, c, d})
            ippsSet_32f(0.5f, p, 2 * n + 8);

        // Created after all set-up, so the allocations above are not counted.
        AllocationCounter counter;
        // An offset of 1 shifts the float pointers by 4 bytes, off the allocator's alignment.
        for (int offset : {0, 1}) {
            for (Ipp8u* buffer : {static_cast<Ipp8u*>(nullptr), work}) {
                ippsFFTFwd_RToCCS_32f(a + offset, b + offset, real, nullptr);
                ippsFFTFwd_RToCCS_32f(a + offset, a + offset, real, nullptr);
                // buffer serves as a switch here, since the real inverse needs the buffer of its
                // own size.
                ippsFFTInv_CCSToR_32f(b + offset, c + offset, real, buffer == nullptr ? nullptr : realWork);
                ippsFFTInv_CCSToR_32f(b + offset, b + offset, real, nullptr);
                ippsFFTFwd_CToC_32f(a + offset, b + offset, c + offset, d + offset, split, buffer);
                ippsFFTInv_CToC_32f(c + offset, d + offset, c + offset, d + offset, split, buffer);
                // Two floats make one complex value, so the offset moves by a whole element.
                ippsFFTFwd_CToC_32fc_I(reinterpret_cast<Ipp32fc*>(a + 2 * offset), interleaved, buffer);
            }
        }
        EXPECT_EQ(counter.allocations(), 0);

        for (Ipp32f* p : {a, b, c, d})
            ippsFree(p);
        ippsFree(work);
        ippsFree(realWork);
        ippsFree(real);
        ippsFree(split);
        ippsFree(interleaved);
    }
}
