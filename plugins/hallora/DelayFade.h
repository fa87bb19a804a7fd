// A change of delay times and gains heard as a short cross-fade instead of a jump.
#pragma once

#include <algorithm>

namespace Hallora {

// Counts the samples of a cross-fade from a delay's previous setting to its new one. While it
// runs, each read blends the previous setting's output (weight 1 - w) with the new one's (w), w
// rising in even steps to 1 over kLength samples. An owner starts it with begin() right after
// keeping its previous setting, and moves it on by the samples it processed.
struct DelayFade
{
    static constexpr int kLength = 1024;   // 23 ms at 44.1 kHz

    bool isRunning() const { return mPosition < kLength; }
    void begin() { mPosition = 0; }
    void finish() { mPosition = kLength; }
    // The new setting's weight for each of the next n samples.
    void weights(float* w, int n) const
    {
        for (int i = 0; i < n; ++i) {
            w[i] = std::min(1.0f, static_cast<float>(mPosition + i + 1) * (1.0f / kLength));
        }
    }
    void advance(int n) { mPosition = std::min(kLength, mPosition + n); }

    int mPosition = kLength;
};

}   // namespace Hallora
