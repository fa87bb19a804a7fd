// The Curvex's engine: a stereo waveshaper on two drawn transfer curves, with oversampling, noise
// floor, post gain, a low-cut/high-cut section before or after the shaper, and a dry/wet mix.
#pragma once

#include "CBezierCurveLinFade.h"
#include "CFXBase.h"
#include "CFixedTimeNPoint.h"
#include "CNChannelBuffer.h"
#include "CRSFilter.h"
#include "CRequestWorker.h"
#include "CShapeTableExchange.h"
#include "CSimpleStereoDelay.h"
#include "CriticalSection.h"
#include "libFXToolSampleRateConverter.h"
#include "tavic2/BiquadCascadeStereo.h"

#include <atomic>
#include <memory>
#include <vector>

namespace Curvex {

// Factors by oversampling index; an index outside the table gives factor 1.
constexpr int OversamplingRatios[] = {1, 2, 4, 8, 16};

// Signal path per block: the input (non-finite samples as silence) is copied for the dry path; the
// filter section may run first; above factor 1 both the wet and the dry signal go up to the inner
// rate, the wet one is shaped there, and both come back; then the filter section (unless it ran
// first), post gain and the mix; last, a delay that pads every factor to one latency.
//
// Shaping: every sample's magnitude is looked up in the table of its sign (32000 entries over
// 0 .. 1, linear interpolation); magnitudes below the table's noise floor pass unchanged, above 1
// they give 1. The dry path carries the same up-and-down conversion and the all-pass phase of the
// filters, so the mix adds no comb filtering. Mix and post gain follow their settings within a few
// milliseconds; a factor change fades the output out and the new route's input in (2 ms each),
// since the converters start again from silence. Tables and the noise floors they were rendered
// with are published together, so a block never reads a floor that its tables do not match.
//
// Threads:
// - process() on the audio thread. It try-enters the engine lock for each block (a busy lock, met
//   only while the main thread reallocates, passes the block unprocessed) and never allocates.
// - setParameter() on any thread, the audio thread included: values are stored; an oversampling
//   change is a request the next block takes (fading out, switching, fading in).
// - updateShapeData() and the shape commands ask the engine's render worker for new tables; the
//   worker publishes them without a lock and the next block reads them. waitForShapeData() (main
//   thread) returns once they are published.
// - setSampleRate() and setBlockSize() on the main thread while the host does not process.
// - reset() on any thread: the clearing happens at the start of the next block.
class libFXCurvex : public libFX::CFXBase
{
public:
    static constexpr int kTableSize = CShapeTableSet::kSize;
    static constexpr int kReportedLatency = 8;   // host samples, at the least
    static constexpr int kMaxFactor = 16;
    // The curves' default: one point at the end of the input axis, level 1, from start level 0.
    static const DSP::CNPointEnvelope::ENV_POINT kDefaultPoint;

    libFXCurvex();
    ~libFXCurvex() override;
    libFXCurvex(const libFXCurvex&) = delete;
    libFXCurvex& operator=(const libFXCurvex&) = delete;

    void process(float** in, float** out, int frames, double position) override;
    void setSampleRate(float rate) override;   // the host's rate
    void setParameter(int index, float value) override;
    void reset() override;
    void setBlockSize(int frames) override;

    // Renders the positive table, and the negative one unless the curves are linked, from the
    // envelopes, smooth amounts and noise floors. Any thread; the worker renders.
    void updateShapeData();
    // Main thread: returns once every rendering asked for so far is published.
    void waitForShapeData();
    // Side 0 positive, 1 negative; other sides do nothing. Main thread. Each renders afterwards.
    void invertShape(int side);   // level -> 1 - level, start level too
    void copyShape(int side);     // onto the other side
    void resetShape(int side);    // the default straight line
    // The curve envelopes the editor edits; null for other sides.
    CFixedTimeNPoint* getEnvelope(int side);

    // Host samples from input to output at every factor (the factors are padded to one delay).
    int getLatencySamples() const { return mLatencySamples.load(); }
    // For displays and tests (main thread): the tables last published.
    const CShapeTableSet* getPublishedTables() const { return mTables.getPublished(); }
    // Audio-thread state, read by tests between blocks.
    int getOversamplingFactor() const;
    double getLowCutHz() const { return mLowCutHz; }
    double getHighCutHz() const { return mHighCutHz; }

private:
    // The settings a table is rendered from: the effective values and the curve's own (they differ
    // while a link makes one knob drive both curves).
    struct TableSettings
    {
        std::atomic<float> smooth{0.0f};
        std::atomic<float> noiseFloor{0.0f};
        std::atomic<float> ownSmooth{0.0f};
        std::atomic<float> ownNoiseFloor{0.0f};
    };
    using Setting = std::atomic<float> TableSettings::*;

    static constexpr int kBlockPadding = 2;

    // libFXCurvex.cpp (main thread, engine lock held where it touches the audio path)
    void setLinkedSetting(int side, float value, Setting effective, Setting own,
                          const std::atomic<bool>& link);
    void setLink(bool on, Setting effective, Setting own, std::atomic<bool>& link);
    void applyRate();
    void resizeBlockBuffers();
    void sizeConverters();
    void measureLatency();

    // libFXCurvexProcess.cpp (audio thread, or the main thread under the engine lock)
    void processBlock(float** in, float** out, int n);
    void takeRequests();
    void switchOversampling(int index);
    void clearSignal();
    void copyDryCascadeSettings();
    bool shape(float** in, float** out, int n, const CShapeTableSet& tables);   // true: silent input
    void fadeInput(float** wet, float** dry, int n);
    void processFilter(float** wet, float** dry, int n);
    void glideFilters(double lowTarget, double highTarget);
    void filterRun(float** wet, float** dry, int from, int n);
    void mixAndPad(float** out, float** dry, int n);

    // libFXCurvexShapes.cpp (render worker): renders one table, answers the noise floor it used.
    void renderShapes();
    float renderTable(int side, float* table);

    Core::Threads::CriticalSection mLock;
    CShapeTableExchange mTables;
    TableSettings mTableSettings[2];
    std::atomic<bool> mCurveLink{true};
    std::atomic<bool> mSmoothLink{false};
    std::atomic<bool> mNoiseLink{false};
    std::atomic<bool> mFilterBeforeShaper{false};
    std::atomic<float> mMixTarget{1.0f};
    std::atomic<float> mPostGainTarget{1.0f};
    std::atomic<int> mRequestedIndex{0};
    std::atomic<float> mLowCutTarget{20.0f};
    std::atomic<float> mHighCutTarget{22050.0f};
    std::atomic<bool> mResetPending{false};
    std::atomic<int> mLatencySamples{kReportedLatency};

    // Audio thread (and the main thread while the host does not process).
    int mActiveIndex = 0;
    bool mSwitchPending = false;
    int mPadSamples[5] = {kReportedLatency, 0, 0, 0, 0};
    float mMix = 1.0f;
    float mPostGain = 1.0f;
    float mSmoothingCoefficient = 0.0f;   // per host sample, for mix and post gain
    float mOutputFade = 1.0f;             // falls to 0 before an oversampling switch
    float mInputFade = 1.0f;              // rises from 0 after it
    float mFadeStep = 1.0f / 88.0f;
    double mLowCutHz = 20.0;
    double mHighCutHz = 22050.0;
    int mSmoothingPeriod = 44;
    int mSmoothingCountdown = 44100;

    Tarsis::CNChannelBuffer mDry;   // block size + 2 frames
    Tarsis::CNChannelBuffer mWet;
    libFX::libFXToolSampleRateConverter mUpConverter{2};
    libFX::libFXToolSampleRateConverter mDryConverter{2};
    DSP::DELAY::CSimpleStereoDelay mPadDelay;
    libFX::CRSFilter mLowCut[2] = {libFX::CRSFilter(8), libFX::CRSFilter(8)};
    libFX::CRSFilter mHighCut[2] = {libFX::CRSFilter(8), libFX::CRSFilter(8)};
    // The all-pass twins of the four filters for the dry path, left channel state only:
    // high-cut left, high-cut right, low-cut left, low-cut right.
    std::unique_ptr<tavic2::BiquadCascadeStereo> mDryCascades[4];

    // The render worker's.
    CFixedTimeNPoint mEnvelopes[2];
    Core::Math::CBezierCurveLinFade mCurve;
    std::vector<float> mRenderBuffer;

    // Last: its thread runs renderShapes(), which uses the members above.
    Core::Threads::CRequestWorker mWorker;
};

}   // namespace Curvex
