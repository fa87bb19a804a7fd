// Atomic counters on the compiler's sequentially consistent builtins.
#include "AtomicCounters.h"

namespace Tarsis {

int AtomicIncrement(volatile int& counter)
{
    return __atomic_fetch_add(&counter, 1, __ATOMIC_SEQ_CST);
}

int AtomicDecrement(volatile int& counter)
{
    return __atomic_fetch_sub(&counter, 1, __ATOMIC_SEQ_CST);
}

}   // namespace Tarsis
