// A stereo distortion with three shaping algorithms, pre-emphasis high-pass, low-pass and mix.
#pragma once

#include "CFXBase.h"

#include <atomic>

namespace libFX {

// The record simulator's age and drive distortions. Each channel runs a one-pole high-pass, a
// shaper (the digital table, a hard clip or the asymmetric "logic" limiter), a one-pole low-pass,
// the output gain and a dry/wet blend.
//
// Its filter coefficients are fractions of 22050 Hz at every sample rate and its output gain is 0
// until set: saved sound relies on both.
//
// Threads: setParameter from any thread (single values, stored and read by the next block);
// process on the audio thread; setSampleRate and reset never overlap process.
class libFXDistortion : public CFXBase
{
public:
    enum Parameter : int
    {
        kDrive = 0,
        kOutputGainDb = 1,
        kMix = 2,
        kHighPassHz = 3,
        kAlgorithm = 4,   // int(value + 0.02): 1 clip, 2 logic, anything else digital
        kAsymmetry = 5,   // -1 .. 1
        kLowPassHz = 6,
    };
    enum Algorithm : int
    {
        kDigital = 0,
        kClip = 1,
        kLogic = 2,
    };
    static constexpr int kTableSize = 32001;

    libFXDistortion();

    void process(float** in, float** out, int frames, double position) override;
    void setSampleRate(float rate) override;
    // Indexes as Parameter; others and non-finite values are ignored.
    void setParameter(int index, float value) override;
    // Restarts the silence count; the filter states are kept.
    void reset() override;

    // The shared shaping curve, 32001 entries over 0 .. 1, filled by the first instance.
    static const float* getShapingTable();

private:
    struct Settings;
    struct Channel
    {
        float highPassState = 0.0f;
        float lowPassState = 0.0f;
    };

    template <typename Step> void runBothChannels(float* const* in, float* const* out, int frames, Step step);
    // Both channels (in[c] and out[c] the same buffer or apart).
    void processDigital(const Settings& settings, float* const* in, float* const* out, int frames);
    void processClip(const Settings& settings, const float* in, float* out, int frames, Channel& channel);
    void processLogic(const Settings& settings, float* const* in, float* const* out, int frames);

    std::atomic<float> mDrive{0.0f};
    std::atomic<float> mOutputGain{0.0f};   // linear factor
    std::atomic<float> mMix{0.3f};
    std::atomic<float> mAsymmetry{0.0f};
    std::atomic<float> mHighPassCoefficient{0.0f};
    std::atomic<float> mLowPassCoefficient{1.0f};
    std::atomic<int> mAlgorithm{kDigital};
    Channel mChannels[2];
};

}   // namespace libFX
