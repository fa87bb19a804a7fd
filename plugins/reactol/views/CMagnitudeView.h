// The Reactol's main display: input and output spectra, their difference, the delta fingerprint
// scaled by the mix and the gain the equaliser really applies, on one logarithmic frequency axis.
#pragma once

#include "CNChannelBuffer.h"
#include "CTimerObject.h"
#include "CView.h"
#include "ParameterChangeListener.h"

#include <atomic>
#include <vector>

namespace Reactol {
class CFXReactol;
}

namespace Meruv {

// Levels are dB, one float per bin of the 16384-point analysis; only bins 0..8191 are drawn, one
// value per pixel column (the maximum of the bins the column covers, never below -96 dB).
// Frequencies run from 25 Hz to 22050 Hz; spectra from 0 dB (top) to -96 dB (bottom); the delta and
// gain curves on a gain axis with 0 dB in the middle, stretched near 0 dB, and the levels beyond
// the boost range shaded.
//
// Threads: the spectra arrive from the analysis callback on the audio thread, which never waits:
// a frame that meets the display busy is dropped. The delta fingerprint (main thread, or the
// audio thread once when a recording ends) and mix/range changes take the lock for a short wait
// so they are never lost; a mix/range change on the audio thread that meets the lock taken is
// finished by the next timer tick. Timer and drawing run on the main thread and hold the lock only
// for plain copies.
class CMagnitudeView : public CView, public CTimerObject, public Tarsis::ParameterChangeListener
{
public:
    static constexpr int kBins = 16384;
    static constexpr int kDrawnBins = 8192;
    static constexpr float kFloorDb = -96.0f;
    static constexpr int kTimerMs = 25;

    // effect may be null: the view then listens to nothing and mix and range stay 0.
    CMagnitudeView(const CRect& size, Reactol::CFXReactol* effect);
    ~CMagnitudeView() override;

    void draw(CDrawContext* context) override;
    void onTimer(int32_t elapsedMs) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    const char* getClassName() const override { return "CMagnitudeView"; }

    // Each non-null array (kBins floats) replaces the matching latest data; the fourth is unused.
    void copyMagnitudeData(const float* input, const float* output, const float* delta, const float* fourth);

    void setShowInput(bool show);
    void setShowOutput(bool show);
    void setShowDifference(bool show);
    bool isShowingInput() const { return mShowInput; }
    bool isShowingOutput() const { return mShowOutput; }
    bool isShowingDifference() const { return mShowDifference; }

    const CRect& getPlotRect() const { return mPlot; }
    float getMix() const { return mMix.load(std::memory_order_relaxed); }
    float getRange() const { return mRange.load(std::memory_order_relaxed); }
    // Main thread: the smoothed spectra (0 input, 1 output) and the scaled delta (2); null when
    // the channel could not be had.
    const float* getDisplayChannel(int channel) const { return mDisplay.getChannel(channel); }
    const float* getAppliedGain() const { return mAppliedGain.getChannel(0); }

    // Axes in the plot's coordinates.
    double xForFrequency(double hz) const;
    double yForLevel(double db) const;   // spectra
    double yForGain(double db) const;    // delta, gain, shading, grid
    // The bins [lo, hi) column j of width columns covers at a sample rate (indexes at most 8191).
    static void columnBins(int column, int width, double sampleRate, int& lo, int& hi);
    // One value per column of width columns from kBins levels.
    static void columnValues(const float* bins, int width, double sampleRate, std::vector<float>& out);

private:
    void recomputeGain();   // under the lock
    void drawCurve(CDrawContext* context, const std::vector<float>& values, bool gainAxis, bool reverse,
                   bool first, class CDrawPath& path) const;

    Reactol::CFXReactol* mEffect;
    Tarsis::ParameterProperty* mMixProperty = nullptr;
    std::atomic<float> mMix{0.0f};
    Tarsis::ParameterProperty* mRangeProperty = nullptr;
    std::atomic<float> mRange{0.0f};
    CRect mPlot;
    Tarsis::CNChannelBuffer mDisplay;
    Tarsis::CNChannelBuffer mIncoming;
    Tarsis::CNChannelBuffer mAppliedGain;
    bool mShowInput = false;
    bool mShowOutput = false;
    bool mShowDifference = false;
    std::atomic<bool> mGainPending{false};
};

}   // namespace Meruv
