// The shell's audio entry: every block runs with denormals flushed to zero, whatever the host's
// thread had set, and the host's floating-point control word comes back exactly as it was.
#include "ShellTestSupport.h"

#include "ScopedFlushDenormals.h"

#include <gtest/gtest.h>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

using namespace ShellTest;

TEST(CBrimoral_TarsisPluginDenormalsTest, BlocksFlushDenormalsAndTheHostsControlWordComesBack)
{
#if !defined(__x86_64__)
    GTEST_SKIP() << "the flush modes are set on x86-64 only";
#else
    struct Case
    {
        const char* host;
        unsigned mxcsr;
    };
    const Case cases[] = {
        {"default: exceptions masked, round to nearest", 0x1F80u},
        {"flushing already", 0x1F80u | 0x8040u},
        {"flush to zero only, round toward zero, a sticky invalid flag", 0x9F80u | 0x6000u | 0x0001u},
    };
    auto shell = makeShell();
    CTestEffect* effect = testEffectOf(*shell);
    // A tone, then denormal samples: read as zero inside the processed route, they come out as
    // silence once the limiter's look-ahead has passed.
    StereoSignal input = sine(4096, 1000.0f, 0.5f, 44100.0f);
    for (size_t i = 2048; i < input.frames(); ++i) {
        input.left[i] = i % 2 ? 1e-40f : -3e-39f;
        input.right[i] = 2e-42f;
    }
    for (const Case& c : cases) {
        effect->blocksWithDenormals = 0;
        const unsigned own = _mm_getcsr();
        _mm_setcsr(c.mxcsr);
        const StereoSignal output = run(*shell, input, 256);
        const unsigned after = _mm_getcsr();
        _mm_setcsr(own);

        EXPECT_EQ(after, c.mxcsr) << c.host;
        EXPECT_EQ(effect->blocksWithDenormals, 0) << c.host;
        EXPECT_GT(absMax(output.left, 0, 2048), 0.4f) << c.host;
        EXPECT_EQ(absMax(output.left, 3072), 0.0f) << c.host;
        EXPECT_EQ(absMax(output.right, 3072), 0.0f) << c.host;
    }
    EXPECT_FALSE(Core::ScopedFlushDenormals::isFlushing());
#endif
}
