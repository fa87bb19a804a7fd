// Audio-EQ-cookbook coefficients for the two equaliser biquads.
#pragma once

namespace DSP::Filter {

enum CookbookType : int
{
    kLowPass = 0,
    kHighPass,
    kBandPassSkirt,   // peak gain = Q
    kBandPassPeak,    // constant 0 dB peak gain
    kNotch,
    kAllPass,
    kPeaking,
    kLowShelf,
    kHighShelf,
    kNumCookbookTypes,
};

struct CookbookSettings
{
    int type = kLowPass;
    double designHz = 1000.0;   // already limited by the caller
    double sampleRate = 44100.0;
    float q = 0.707f;   // quality factor, or bandwidth in octaves in bandwidth mode
    float gainDb = 0.0f;
    bool qIsBandwidth = false;
    bool roundsShelfTermsToFloat = false;

    bool operator==(const CookbookSettings&) const = default;
};

// Normalised coefficients (divided by a0) for y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.
struct CookbookCoefficients
{
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
};

// A Q (or bandwidth) of 0 or less would give infinite or zero damping; it is raised to this.
constexpr float kMinimumQ = 0.01f;
// Design frequencies stay this far below the Nyquist frequency of the current rate.
constexpr double kMaxDesignRatio = 0.4995;

// The transcendental parts of a design, kept by an owner that redesigns often: a new design whose
// frequency, rate and Q (or only gain) are those of the last one reuses them. The result is the
// same as without.
struct CookbookDesignMemory
{
    bool hasShape = false;
    double designHz = 0.0, sampleRate = 0.0;
    float q = 0.0f;
    bool qIsBandwidth = false;
    double sine = 0.0, cosine = 0.0, alpha = 0.0;
    bool hasAmplitude = false;
    float gainDb = 0.0f;
    double amplitude = 1.0;
};

// Any thread; pure function (memory, when given, is only a cache). A type outside 0 .. 8 gives
// all-zero coefficients (silence).
CookbookCoefficients designCookbookBiquad(const CookbookSettings& settings,
                                          CookbookDesignMemory* memory = nullptr);

}   // namespace DSP::Filter
