// Signals and measurements shared by the Chopline's tests.
#pragma once

#include "CChopline.h"
#include "ChoplinePatternRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace ChoplineTest {

constexpr double kRate = 44100.0;
constexpr double kSixteenthAt120 = 5512.5;   // samples of a "1/16" tick at 120 bpm and 44.1 kHz

struct Stereo
{
    std::vector<float> left, right;
};

inline Stereo constant(size_t frames, float value = 1.0f)
{
    return {std::vector<float>(frames, value), std::vector<float>(frames, value)};
}

inline Stereo noise(size_t frames, unsigned seed = 7)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> distribution(-0.5f, 0.5f);
    Stereo s{std::vector<float>(frames), std::vector<float>(frames)};
    for (size_t i = 0; i < frames; ++i) {
        s.left[i] = distribution(generator);
        s.right[i] = distribution(generator);
    }
    return s;
}

// An engine at 120 bpm and 44.1 kHz: "1/16" ticks, contour 1 (no smoothing), the rows given
// (right null: mono), its clock placed at the pattern's start.
inline void setUpEngine(libFX::CChopline& engine, const char* left, const char* right = nullptr,
                        int speed = 3)
{
    engine.setSampleRate(float(kRate));
    engine.setTempo(120.0f);
    engine.setSpeedIndex(speed);
    engine.setContour(1.0f);
    engine.setGateLenth(1.0f);
    engine.setMix(1.0f);
    engine.setWidth(1.0f);
    engine.setPatternLength(int(std::strlen(left)));
    engine.setMode(right ? libFX::CChopline::kModeStereo : libFX::CChopline::kModeMono);
    engine.clearPattern();
    ASSERT_TRUE(ChoplinePatterns::setPatternRow(engine, 0, left));
    if (right) {
        ASSERT_TRUE(ChoplinePatterns::setPatternRow(engine, 1, right));
    }
    engine.notifyPatternChanged();
    engine.resyncClock(0.0, true);
}

// The gains the engine applies: a constant 1 through it, in blocks.
inline Stereo gains(libFX::CChopline& engine, size_t frames, int block = 441)
{
    Stereo s = constant(frames);
    for (size_t at = 0; at < frames; at += size_t(block)) {
        float* channels[2] = {s.left.data() + at, s.right.data() + at};
        engine.process(channels, int(std::min(size_t(block), frames - at)));
    }
    return s;
}

// The gain at a position in ticks (tick plus phase).
inline float gainAt(const std::vector<float>& gain, double ticks, double tickLength = kSixteenthAt120)
{
    return gain.at(size_t(ticks * tickLength));
}

// Samples at which the gain rises from exactly 0 (the first sample above it).
inline std::vector<size_t> openings(const std::vector<float>& gain)
{
    std::vector<size_t> found;
    for (size_t i = 1; i < gain.size(); ++i) {
        if (gain[i - 1] == 0.0f && gain[i] > 0.0f) {
            found.push_back(i);
        }
    }
    return found;
}

}   // namespace ChoplineTest
