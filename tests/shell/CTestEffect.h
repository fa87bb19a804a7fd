// A small effect for the shell's tests and test bundle: gain, a whole-sample latency, a
// slot-numbered parameter and counters that show how the shell drove it.
#pragma once

#include "CInsertFX.h"
#include "ParameterChangeListener.h"

#include <atomic>
#include <vector>

namespace ShellTest {

enum : int
{
    kGain,   // "kGain": linear gain 0..2, automatable
    kMix,    // "#FX#kPad%iFX%i_Mix": slot-numbered, automatable
    kMode,   // "kMode": 0..3, not automatable
    kNumParams
};

// The latency that the next createFXInstance gives its effect (tests set it first); with
// gNextEffectLatencyFollowsRate it is the latency at 44.1 kHz and scales with the rate, as an
// effect's that runs at an inner rate of 44.1 kHz.
extern int gNextEffectLatency;
extern bool gNextEffectLatencyFollowsRate;
// The next effect offers no editor view (as an effect whose editor is not built yet).
extern bool gNextEffectWithoutEditor;

class CTestEffectEditor;

class CTestEffect : public CInsertFX, public Tarsis::ParameterChangeListener
{
public:
    static constexpr int kMaximumLatency = 65536;

    explicit CTestEffect(int latencySamples = 0, bool latencyFollowsRate = false);
    ~CTestEffect() override;

    // The editor view, made on the first call (main thread) and kept.
    Meruv::CFXGenericEditor* getEditor() override;

    // Audio thread: out = in x gain, delayed by the latency.
    void process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames) override;
    void reset() override;
    void setSampleRate(float rate) override;
    void setTempo(float bpm) override;
    int getParameterCount() const override { return kNumParams; }
    const char* getEffectName() const override { return "ShellTestFX"; }
    float* getModValuePRT(int) override { return nullptr; }
    const Tarsis::ParameterPropertySetup* getPPSetup(int numericID) override;
    int getLatencySamples() const override { return mLatency; }
    Tarsis::ParameterProperty* getParameterProperty(int index) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    std::atomic<int> resetCount{0};
    std::atomic<int> tempoChanges{0};
    std::atomic<long> processedFrames{0};
    std::atomic<int> blocksWithDenormals{0};   // blocks run without denormals flushed to zero
    std::atomic<int> editorsMade{0};

private:
    CTestEffectEditor* mEditor = nullptr;
    bool mWithoutEditor = gNextEffectWithoutEditor;
    int mLatency;
    int mLatencyAt44k;
    bool mLatencyFollowsRate;
    std::atomic<float> mGain{1.0f};
    std::vector<float> mRingLeft;
    std::vector<float> mRingRight;
    int mRingPosition = 0;
};

}   // namespace ShellTest
