// A stereo low-pass and high-pass in series with gliding frequencies, resonance peaks and a
// phase-matched dry path.
#pragma once

#include "CRSFilter.h"
#include "libFXCEQFilter.h"
#include "tavic2/BiquadCascadeStereo.h"
#include "tavic2/CascadeDirectForm1.h"

#include <atomic>

namespace libFX {

// Slopes in dB per octave selected by setLowPassOrder / setHighPassOrder 1 .. 4.
inline constexpr int __gSlopeTbl[4] = {12, 24, 48, 96};

// Frequencies glide towards their targets once per chunk of about 1 ms; a resonance peak (a peaking
// band in bandwidth mode) sits at each cut-off. The optional dry pair runs through all-pass copies of
// both filters so that it keeps the phase of the filtered path and can be mixed with it.
//
// Non-finite values never stay: resonance amounts and widths that are not finite are ignored (the
// last valid one stays), a target that is not finite counts as 0 Hz, and every filter whose state
// stops being finite (a NaN or an infinity in the input) resets itself at the end of its chunk.
//
// Threads: targets, resonance amounts, widths and orders may be set from any thread; they are read
// at the start of the next chunk on the audio thread. An order change (a redesign and a state clear)
// is only recorded by its setter and carried out there too, so it never races with processing.
// setSampleRate and reset run while processing is stopped. Construction allocates (the four filters'
// coefficient caches, about 5.5 MB); processing never does.
class CLPHIFilterCombo
{
public:
    CLPHIFilterCombo();

    void setSampleRate(float rate);
    void setLowPassFrequency(float hz);
    void setHighPassFrequency(float hz);
    void setLowPassQ(float amount);   // 0 .. 1; not finite: ignored
    void setHighPassQ(float amount);
    void setLowPassQWidth(float width);   // 0 .. 1 gives 0.54 .. 1.5 octaves; not finite: ignored
    void setHighPassQWidth(float width);
    void setLowPassOrder(int order);   // 1 .. 4 (clamped): 12, 24, 48, 96 dB per octave
    void setHighPassOrder(int order);

    // n samples in chunks of at most the smoothing chunk; in place allowed; dry may be null.
    void processBigBlock(float** in, float** out, float** dry, int n);
    // One chunk: smoothing, both filters, the dry path, the resonance bands.
    void process(float** in, float** out, float** dry, int n);
    // Jumps to the targets and clears every filter state: both filters, both bands, the dry path.
    void reset();

    float getLowPassFrequency() const { return mLowPass.currentHz; }
    float getHighPassFrequency() const { return mHighPass.currentHz; }
    int getSmoothingChunk() const { return mSmoothingChunk; }

private:
    struct Side
    {
        Side(int type, float startHz);

        CRSFilter left;
        CRSFilter right;
        CEQFilter band;
        std::atomic<float> targetHz;
        float currentHz;
        std::atomic<float> targetAmount{0.0f};
        float currentAmount = 0.0f;
        std::atomic<float> widthOctaves{1.02f};
        std::atomic<int> requestedSlopeIndex{-1};
        int slopeIndex = 0;
    };

    static float limitedTarget(const Side& side);
    static void applyRequestedSlope(Side& side);
    static void moveFrequency(Side& side, float hz);
    void smooth(Side& side);
    void updateDryCopies();
    void processDry(float** dry, int n);
    // The whole chunk with every stage's state held in registers when every cascade has a single
    // stage (12 and 24 dB per octave): the same arithmetic as the filters one after the other.
    // False, doing nothing, otherwise.
    bool processSingleStageChunk(float** in, float** out, float** dry, int n);
    // Per channel (lanes left, right): sums of the state of the low-pass, the high-pass and the dry
    // path after a chunk, finite exactly when their state is.
    struct StateSums
    {
        tavic2::SamplePair low, high, dry;
    };
    static bool isFirstOrderStage(tavic2::BiquadCascade& cascade);
    template <bool kWithDry>
    StateSums runSingleStagesOfOrders(bool lowFirstOrder, bool highFirstOrder, float** in, float** out,
                                      float** dry, int n);
    template <bool kWithDry, bool kLowFirstOrder, bool kHighFirstOrder>
    StateSums runSingleStages(float** in, float** out, float** dry, int n);

    // Keeps silence in the double-precision states from decaying into denormals.
    static constexpr double kAntiDenormal = 1e-19;

    Side mLowPass;
    Side mHighPass;
    tavic2::BiquadCascadeStereo mDryHighPassLeft;
    tavic2::BiquadCascadeStereo mDryHighPassRight;
    tavic2::BiquadCascadeStereo mDryLowPassLeft;
    tavic2::BiquadCascadeStereo mDryLowPassRight;
    int mSmoothingChunk = 44;
};

}   // namespace libFX
