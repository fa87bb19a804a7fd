// Test helpers: an engine set up as the effect sets it up, and signal measurements.
#pragma once

#include "SweeplingDivisions.h"
#include "SweeplingParameters.h"
#include "libFXSweepling.h"

#include <cmath>
#include <complex>
#include <memory>
#include <random>
#include <vector>

namespace SweeplingTest {

using namespace Sweepling;

// The range table the effect hands its engine, made from the parameter table.
inline const libFX::ParameterRange* rangeTable()
{
    static libFX::ParameterRange table[kNumParams];
    for (int i = 0; i < kNumParams; ++i) {
        table[i] = {gSweeplingParams[i].minimum, gSweeplingParams[i].maximum, gSweeplingParams[i].curve};
    }
    return table;
}

// Sets a parameter the way the effect does: list positions become division or shape ids.
inline void setParam(libFX::libFXSweepling& engine, int id, float plain)
{
    float value = plain;
    switch (id) {
    case kEnv1Length:
    case kEnv2Length:
        value = float(g_envelope_lengths[listPosition(plain, kEnvelopeLengthCount)]);
        break;
    case kLFO1Shape:
    case kLFO2Shape:
        value = float(g_lfo_shapes[listPosition(plain, kLFOShapeListCount)]);
        break;
    case kLFO1RateSynced:
    case kLFO2RateSynced:
        value = float(g_lfo_sync_rates[listPosition(plain, kLFOSyncRateCount)]);
        break;
    default:
        break;
    }
    engine.setParameter(id, value);
}

// A fresh engine at the rate and tempo with every parameter at its default; modulation sources can
// be switched off so that sub-blocks are plain milliseconds.
inline std::unique_ptr<libFX::libFXSweepling> makeEngine(float rate = 48000.0f, float tempo = 120.0f,
                                                         bool modulationOn = true)
{
    auto engine = std::make_unique<libFX::libFXSweepling>();
    engine->setRangeTable(rangeTable());
    engine->setSampleRate(rate);
    engine->setTempo(tempo);
    engine->setBlockSize(512);
    for (int i = 0; i < kNumParams; ++i) {
        setParam(*engine, i, gSweeplingParams[i].defaultValue);
    }
    if (!modulationOn) {
        for (int id : {kEnv1State, kEnv2State, kLFO1State, kLFO2State}) {
            setParam(*engine, id, 0.0f);
        }
    }
    engine->reset();
    return engine;
}

struct Stereo
{
    std::vector<float> left;
    std::vector<float> right;
};

inline Stereo sine(double hz, double rate, int frames, float amplitude = 0.5f)
{
    Stereo s{std::vector<float>(size_t(frames)), std::vector<float>(size_t(frames))};
    for (int i = 0; i < frames; ++i) {
        s.left[size_t(i)] = s.right[size_t(i)] = amplitude * float(std::sin(2.0 * M_PI * hz * i / rate));
    }
    return s;
}

inline Stereo noise(int frames, unsigned seed = 7)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> distribution(-0.5f, 0.5f);
    Stereo s{std::vector<float>(size_t(frames)), std::vector<float>(size_t(frames))};
    for (int i = 0; i < frames; ++i) {
        s.left[size_t(i)] = distribution(generator);
        s.right[size_t(i)] = distribution(generator);
    }
    return s;
}

// Processes the input in host blocks; the transport plays from startSample when playing is set.
// perBlock, when given, is called after every block with the engine and the block's first sample.
template <typename PerBlock>
Stereo render(libFX::libFXSweepling& engine, const Stereo& input, int blockSize, bool playing,
              double startSample, PerBlock perBlock)
{
    const int frames = int(input.left.size());
    Stereo output{std::vector<float>(size_t(frames)), std::vector<float>(size_t(frames))};
    const double rate = engine.getSampleRate();
    const double tempo = engine.getTempo();
    for (int start = 0; start < frames; start += blockSize) {
        const int n = std::min(blockSize, frames - start);
        float* in[2] = {const_cast<float*>(input.left.data()) + start,
                        const_cast<float*>(input.right.data()) + start};
        float* out[2] = {output.left.data() + start, output.right.data() + start};
        Tarsis::CHostTimeInfo time;
        time.playing = playing;
        time.tempo = float(tempo);
        time.samplePosition = startSample + start;
        time.quarterNotePosition = time.samplePosition * tempo / (60.0 * rate);
        engine.process(in, out, n, time.samplePosition, time);
        perBlock(engine, start);
    }
    return output;
}

inline Stereo render(libFX::libFXSweepling& engine, const Stereo& input, int blockSize = 512,
                     bool playing = true, double startSample = 0.0)
{
    return render(engine, input, blockSize, playing, startSample, [](libFX::libFXSweepling&, int) {});
}

// Level in dB of one frequency in output against input over [from, end): a single-bin DFT.
inline double gainDbAt(const std::vector<float>& input, const std::vector<float>& output, double hz,
                       double rate, size_t from)
{
    std::complex<double> a(0.0, 0.0), b(0.0, 0.0);
    for (size_t i = from; i < input.size(); ++i) {
        const std::complex<double> phasor = std::polar(1.0, -2.0 * M_PI * hz * double(i) / rate);
        a += double(input[i]) * phasor;
        b += double(output[i]) * phasor;
    }
    return 20.0 * std::log10(std::abs(b) / std::abs(a));
}

// Average distance in samples between upward crossings of the trace's mid level.
inline double meanPeriod(const std::vector<float>& trace, double samplesPerEntry)
{
    float low = trace[0], high = trace[0];
    for (float v : trace) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    const float mid = 0.5f * (low + high);
    std::vector<size_t> crossings;
    for (size_t i = 1; i < trace.size(); ++i) {
        if (trace[i - 1] < mid && trace[i] >= mid) {
            crossings.push_back(i);
        }
    }
    if (crossings.size() < 2) {
        return 0.0;
    }
    return double(crossings.back() - crossings.front()) / double(crossings.size() - 1) * samplesPerEntry;
}

}   // namespace SweeplingTest
