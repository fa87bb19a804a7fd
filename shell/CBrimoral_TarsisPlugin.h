// The plug-in instance of every bundle: the effect inside the shell every product shares.
#pragma once

#include "CGain.h"
#include "CNChannelBuffer.h"
#include "CRouteFader.h"
#include "CSettingStore.h"
#include "CSimpleDelay.h"
#include "CriticalSection.h"
#include "FXLimiter.h"
#include "IInsertFXHostCallback.h"
#include "TarsisOS.h"

#include <atomic>

class CFXEditorWrapper;
class CInsertFX;

namespace Meruv {
class CFXGenericEditor;
}

// Wraps the bundle's effect in input gain, output gain, the look-ahead output limiter, bypass with
// a constant latency, peak metering and the program chunk. The shell's five parameters live in
// the effect's parameter manager after the effect's own, so they take the last automation indexes.
//
// Latency: the limiter's look-ahead (2 ms, trunc(2 x rate / 1000 + 1) samples: 89 at 44.1 kHz)
// plus the effect's latency, the same with the limiter on, off and in bypass. The effect's latency
// is read again after every rate change; the bypass delay holds kLatencyDelayMaximum samples and
// is enlarged (on the main thread, under the process lock) for an effect that reports more.
//
// Switching bypass or the limiter cross-fades between two routes of that same latency (CRouteFader):
// the dry route (the raw input through the bypass delay and a look-ahead delay of its own, kept
// current at all times) against the processed route, and the plain look-ahead delay against the
// limiter. A route that starts again from rest (the processed route leaving bypass, the limiter
// switched on) is reset and heard only after its latency, then faded in over kRouteFadeMs.
//
// Threads: processAudio on the audio thread; construction, chunks and the editor's calls on the
// main thread; parameterChanged on the thread that set the value. Resets asked for from another
// thread (bypass, limiter switch, preset and chunk loads, the host's reset) are requests taken at
// the start of the next block, so they never clear buffers a block is using. setSampleRate and
// setBlockSize reallocate; they hold the process lock, which processAudio only try-enters (it
// outputs silence for a block that would meet a reallocation), so the audio thread never waits.
class CBrimoral_TarsisPlugin : public Tarsis::TarsisOS, public IInsertFXHostCallback
{
public:
    static constexpr int kLatencyDelayMaximum = 38400;   // 200 ms at 192 kHz
    static constexpr int kLookAheadDelayMaximum = 576;
    static constexpr float kLookAheadMs = 2.0f;
    static constexpr float kRouteFadeMs = 10.0f;

    explicit CBrimoral_TarsisPlugin(Tarsis::TarsisCallback* callback);
    ~CBrimoral_TarsisPlugin() override;

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    Tarsis::ParameterProperty* getParameterProperty(int index) override;
    Tarsis::ParameterProperty* getParameterPropertyByID(int id) override;
    Tarsis::ParameterProperty* getParameterProperty_automateable(int index) override;
    Tarsis::ParameterProperty* getParameterProperty(const char* id) override;
    int getAutomationIndex(Tarsis::ParameterProperty* parameter) override;
    int getParameterCount() override;
    int getParameterCount_automateable() override;
    void processAudio(Tarsis::AudioBusInformation& buses) override;   // audio thread
    void setSampleRate(float sampleRate) override;
    // Also from the audio thread between blocks (hosts that raise the block size there).
    void setBlockSize(long blockSize) override;
    // The blob stays owned by the instance until the next getDataChunk or setDataChunk.
    long getDataChunk(char** out) override;
    // A damaged blob, or one without an "FX_DATA" entry, changes nothing and answers false; a
    // blob the effect cannot read changes nothing either.
    bool setDataChunk(char* data, long length) override;
    void reset() override;   // a request, taken at the start of the next block
    void setBypass(bool bypass) override;
    long getDesiredProcessBlockSize() override;

    // IInsertFXHostCallback
    void onParameterInfoChanged(const char* id) override;

    // For the editor wrapper (main thread, meters on the audio thread inside the block).
    Meruv::CFXGenericEditor* getInsertFXEditor();
    const char* getFXName();
    void onEditorOpen();
    void getInputVUValues(float* leftRight);
    void getOutputVUValues(float* leftRight);
    void getLimiterGR(float& gain);

    CInsertFX* getEffect() const { return mEffect; }
    CFXEditorWrapper* getEditorWrapper() const { return mEditorWrapper; }
    bool isLimiterOff() const { return mLimiterOff.load(); }

private:
    void performReset();   // audio thread at block start, or under the process lock
    void processChunk(Tarsis::AudioBusInformation& buses, int offset, Tarsis::CHostTimeInfo& time,
                      int frames);
    void applyHostTempo(float bpm);
    static void updatePeaks(float** channels, int frames, float* peaks, bool& held);
    int lookAheadSamples();
    // Reads the effect's latency, sets both delays and reports the total to the host.
    void applyLatency();
    // Audio thread, block start: the switches' hold and fade lengths from the delays in force.
    void updateRouteLengths();
    // Audio thread: the processed route starts again from rest (effect, gains, limiter).
    void resetProcessedRoute();
    // The limiter stage on the processed route's output, in place, fading while it switches.
    void processLimiterStage(float** out, float** plain, int frames);

    CInsertFX* mEffect = nullptr;
    CFXEditorWrapper* mEditorWrapper = nullptr;   // the instance's editor (see setEditor)
    DSP::CGain mInputGain;
    DSP::CGain mOutputGain;
    Tarsis::ParameterProperty* mInputGainParameter = nullptr;
    Tarsis::ParameterProperty* mOutputGainParameter = nullptr;
    Tarsis::ParameterProperty* mLimiterEnableParameter = nullptr;
    Tarsis::ParameterProperty* mLimiterReleaseParameter = nullptr;
    Tarsis::ParameterProperty* mBypassParameter = nullptr;
    CSimpleDelay mLatencyDelay{kLatencyDelayMaximum};
    CSimpleDelay mLookAheadDelay{kLookAheadDelayMaximum};
    CSimpleDelay mDryLookAheadDelay{kLookAheadDelayMaximum};
    CRouteFader mBypassFade;    // first: processed route, second: dry route
    CRouteFader mLimiterFade;   // first: plain look-ahead delay, second: limiter
    float mInputPeaks[2] = {0.0f, 0.0f};
    bool mInputPeakHeld = false;
    float mOutputPeaks[2] = {0.0f, 0.0f};
    bool mOutputPeakHeld = false;
    FXLimiter mLimiter;
    std::atomic<bool> mLimiterOff{false};
    CSettingStore mSettingStore;
    float* mDryLeft = nullptr;
    float* mDryRight = nullptr;
    long mDryLength = 0;
    // Four channels of block size: the dry route (0, 1) and the plain look-ahead route while the
    // limiter switches (2, 3). Audio thread only.
    Tarsis::CNChannelBuffer mRouteBuffers;

    Core::Threads::CriticalSection mProcessLock;
    std::atomic<bool> mResetRequested{false};
};
