// FFT set-up in one call: sizes, three allocations, initialisation, and the clean-up on failure.
#include "CoreFFTSetup.h"

#include "ippcore.h"
#include "ipps.h"

namespace Core {

namespace {

using GetSizeFunction = IppStatus (*)(int, int, IppHintAlgorithm, int*, int*, int*);
template <typename Spec>
using InitFunction = IppStatus (*)(Spec**, int, int, IppHintAlgorithm, Ipp8u*, Ipp8u*);

// Serves both public functions: Spec is the one type that differs, and the caller passes the size
// and init functions that match it. The record's address reaches the caller through init, which
// writes it to spec; only the work buffer is handed over here.
template <typename Spec>
IppStatus initAlloc(GetSizeFunction getSize, InitFunction<Spec> init, Spec** spec, int order, int flag,
                    IppHintAlgorithm hint, unsigned char** work)
{
    // Has to come first, since the next steps write null through both pointers.
    if (!spec || !work) {
        return ippStsNullPtrErr;
    }
    *spec = nullptr;
    *work = nullptr;
    int specSize = 0;
    int initSize = 0;
    int workSize = 0;
    IppStatus status = getSize(order, flag, hint, &specSize, &initSize, &workSize);
    if (status != ippStsNoErr) {
        return status;
    }
    // A size of 0 still gives a one-byte block, so the caller can always free what it got.
    Ipp8u* specMemory = ippsMalloc_8u(specSize > 0 ? specSize : 1);
    Ipp8u* initMemory = initSize > 0 ? ippsMalloc_8u(initSize) : nullptr;
    Ipp8u* workMemory = ippsMalloc_8u(workSize > 0 ? workSize : 1);
    // A null initMemory counts as a failure only when a size was asked for; with initSize 0, init
    // is simply given null.
    if (!specMemory || !workMemory || (initSize > 0 && !initMemory)) {
        status = ippStsMemAllocErr;
    } else {
        ippsZero_8u(workMemory, workSize > 0 ? workSize : 1);
        status = init(spec, order, flag, hint, specMemory, initMemory);
    }
    // Needed only while init runs, so it goes on success and failure alike.
    ippFree(initMemory);
    // Reached with either a failed allocation or an error from init. Clearing spec again matters
    // in the second case, because init may have set it to memory that is freed here.
    if (status != ippStsNoErr) {
        *spec = nullptr;
        ippFree(specMemory);
        ippFree(workMemory);
        return status;
    }
    *work = workMemory;
    return ippStsNoErr;
}

}   // namespace

IppStatus my_ippsFFTInitAlloc_C_32f(FFTSpec_C_32f** spec, int order, int flag, IppHintAlgorithm hint,
                                    unsigned char** work)
{
    return initAlloc<IppsFFTSpec_C_32f>(ippsFFTGetSize_C_32f, ippsFFTInit_C_32f, spec, order, flag, hint,
                                        work);
}

IppStatus my_ippsFFTInitAlloc_R_32f(FFTSpec_R_32f** spec, int order, int flag, IppHintAlgorithm hint,
                                    unsigned char** work)
{
    return initAlloc<IppsFFTSpec_R_32f>(ippsFFTGetSize_R_32f, ippsFFTInit_R_32f, spec, order, flag, hint,
                                        work);
}

}   // namespace Core
