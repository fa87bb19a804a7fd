// Signals shared by the Punchform tests (the host tests too): drum-like hits and how a hit's start
// changed.
#pragma once

#include "../../support/TestTones.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace PunchformTest {

using TestTones::Stereo;

// Hits of a 150 Hz tone (amplitude 0.5) that die away with a 40 ms time constant, the first at
// firstFrame, then every periodFrames; silence before the first.
inline Stereo drumHits(size_t frames, double rate, size_t firstFrame, size_t periodFrames,
                       double tauMs = 40.0)
{
    Stereo s(frames);
    for (size_t i = firstFrame; i < frames; ++i) {
        const double t = double((i - firstFrame) % periodFrames) / rate;
        const auto x = float(0.5 * std::exp(-t * 1000.0 / tauMs) * std::sin(2.0 * M_PI * 150.0 * t));
        s.left[i] = x;
        s.right[i] = 0.8f * x;
    }
    return s;
}

// The change of the first 200 frames of a hit (from onset), output (latency frames later) against
// input, in dB of their peaks.
inline double onsetChangeDb(const std::vector<float>& in, const std::vector<float>& out, size_t onset,
                            size_t latency)
{
    float inPeak = 0.0f, outPeak = 0.0f;
    for (size_t i = onset; i < onset + 200 && i + latency < out.size(); ++i) {
        inPeak = std::max(inPeak, std::fabs(in[i]));
        outPeak = std::max(outPeak, std::fabs(out[i + latency]));
    }
    return TestTones::toDb(double(outPeak) / double(inPeak));
}

}   // namespace PunchformTest
