// Flush-to-zero and denormals-are-zero for the length of a scope, the way the audio thread runs
// our processing: decaying filter, resampler, delay and reverb states would otherwise crawl
// through denormal numbers in silence, each of which costs the CPU many times a normal one.
// The caller's floating-point control word comes back exactly as it was when the scope ends, so a
// host's thread never keeps flags we set. On CPUs without these modes the guard does nothing.
#pragma once

#if defined(__SSE2__) || defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#define TARSIS_FLUSH_DENORMALS_MXCSR 1
#endif

namespace Core {

class ScopedFlushDenormals
{
public:
#if TARSIS_FLUSH_DENORMALS_MXCSR
    // MXCSR bit 15 flushes denormal results to zero, bit 6 reads denormal operands as zero.
    static constexpr unsigned kFlushToZero = 0x8000u;
    static constexpr unsigned kDenormalsAreZero = 0x0040u;
    static constexpr unsigned kFlushModes = kFlushToZero | kDenormalsAreZero;

    ScopedFlushDenormals() : mSaved(_mm_getcsr())
    {
        if ((mSaved & kFlushModes) != kFlushModes) {
            _mm_setcsr(mSaved | kFlushModes);
        }
    }
    // Everything the caller had comes back, the sticky exception flags included.
    ~ScopedFlushDenormals()
    {
        _mm_setcsr(mSaved);
    }

    // True while denormal operands and results both count as zero on this thread.
    static bool isFlushing()
    {
        return (_mm_getcsr() & kFlushModes) == kFlushModes;
    }

private:
    unsigned mSaved;
#else
    ScopedFlushDenormals() = default;
    static bool isFlushing()
    {
        return false;
    }
#endif

public:
    ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;
};

}   // namespace Core
