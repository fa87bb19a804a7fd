// Analysis and synthesis windows of the short-time Fourier engine and their output gains.
#include "libFXFFTEffect.h"

#include "AutoLock.h"
#include "ipps.h"

#include <cmath>

namespace libFX {

namespace {

// Output gains per window for an overlap of 4, where the window is applied twice and four frames
// overlap. Saved sound depends on them; they stay as they are, even where the overlap-add sum of a
// window (Bartlett, Blackman-Harris) does not come out at exactly 1.
constexpr float kSineGain = 0.50009602f;
constexpr float kHammingGain = 0.62923992f;
constexpr float kHannGain = 0.66700780f;
constexpr float kBartlettGain = 0.66699225f;
constexpr float kBlackmanGain = 0.81498122f;
constexpr float kBlackmanHarrisGain = 0.91371340f;

}   // namespace

float libFXFFTEffect::computeWindow(WindowTypes type, float* window) const
{
    const int n = mFFTSize;
    const double span = static_cast<double>(n - 1);
    ippsSet_32f(1.0f, window, n);
    switch (type) {
    case kWindowSine:
        for (int i = 0; i < n; ++i) {
            window[i] = static_cast<float>(std::sin(M_PI * i / span));
        }
        return kSineGain;
    case kWindowHamming:
        ippsWinHamming_32f(window, window, n);
        return kHammingGain;
    case kWindowBartlett:
        ippsWinBartlett_32f(window, window, n);
        return kBartlettGain;
    case kWindowBlackman:
        for (int i = 0; i < n; ++i) {
            const double c = std::cos(2.0 * M_PI * i / span);
            window[i] = static_cast<float>(0.34 - 0.5 * c + 0.16 * c * c);
        }
        return kBlackmanGain;
    case kWindowBlackmanHarris:
        for (int i = 0; i < n; ++i) {
            const double phase = 2.0 * M_PI * i / span;
            window[i] = static_cast<float>(0.35875 - 0.48829 * std::cos(phase) +
                                           0.14128 * std::cos(2.0 * phase) - 0.01168 * std::cos(3.0 * phase));
        }
        return kBlackmanHarrisGain;
    case kWindowRectangular:
        // Ones applied twice sum to exactly the overlap, so this gain gives unity at any overlap.
        return 1.0f / static_cast<float>(mOverlap);
    case kWindowHann:
    default:
        ippsWinHann_32f(window, window, n);
        return kHannGain;
    }
}

void libFXFFTEffect::setWindowFunction(WindowTypes type)
{
    // Computed aside, so the audio thread waits at most for one copy of N floats.
    const float gain = computeWindow(type, mWindowStaging.get());
    Core::Threads::AutoLock lock(&mLock);
    ippsCopy_32f(mWindowStaging.get(), mWindow.get(), mFFTSize);
    mWindowGain.store(gain, std::memory_order_relaxed);
    mWindowType.store(type, std::memory_order_relaxed);
}

}   // namespace libFX
