// The Prismel effect: a morphing spectral equaliser. Four filters' gain curves, mixed by an XY
// morph position, shape both channels' spectra in a short-time Fourier engine at 44.1 kHz; four
// envelopes, two LFOs and a morph LFO modulate them.
#pragma once

#include "CFFTEngineSlot.h"
#include "CInsertFX.h"
#include "CMorphLFO.h"
#include "CSettingStore.h"
#include "CSimpleDelay.h"
#include "CSpectralConverter.h"
#include "ClibFXLFO.h"
#include "CriticalSection.h"
#include "ParameterChangeListener.h"
#include "PrismelCurves.h"
#include "PrismelParameters.h"
#include "libFXFFTEffect.h"
#include "libFXPingPongEnvelope.h"
#include "libFXToolSampleRateConverter.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Prismel {

// Signal path per host block: the converter takes the input to 44.1 kHz; a pre-delay of
// 4096 - N samples and the STFT engine (N samples) delay it by 4096 inner samples in all, while the
// engine's frame callback multiplies each spectrum by the morphed filter curve; the converter
// brings the result back. There is no dry mix. The latency a host compensates is those 4096
// samples at the host rate plus the converter's round trip.
//
// Threads:
// - process() on the audio thread holds the effect lock for the block (a free-standing effect in
//   bypass takes none). The frame callback and the modulation run inside it.
// - parameterChanged() on whichever thread set the parameter: single values are stored as atomics;
//   LFO, morph LFO and envelope settings are applied under the effect lock (a few instructions).
// - Everything else (FFT size, curve edits, chunks, rate, block size) on the main thread. Large
//   buffers are made outside the lock; only their exchange, the curve copies and the curve rebuild
//   after a size change run under it, so a block never waits long.
// - The editor reads the curves, weights and sweep factors without the lock: a torn value only
//   affects drawing.
class CFXFEQ1 : public CInsertFX, public Tarsis::ParameterChangeListener
{
public:
    static constexpr float kInnerSampleRate = 44100.0f;
    static constexpr int kAlignmentSamples = 4096;   // inner-rate delay of the wet path
    static constexpr int kCurveLength = kMaxCurveBins;
    static constexpr int kEditStyleFree = 0;
    static constexpr int kEditStyleEQ = 1;

    // Curves of the spectral-filter block: 0 .. 3 the filters' Free curves, 4 .. 7 their EQ-like
    // curves, 8 the combined multiplier the frame callback applies. Entries hold (g, g); entries
    // 0 .. binCount are meaningful.
    enum : int
    {
        kFreeCurves = 0,
        kEQCurves = 4,
        kCombinedCurve = 8,
        kNumCurves = 9
    };

    // Replaced whole when the bin count changes.
    struct SPECTRAL_FILTER
    {
        int binCount;   // FFT size / 2
        float zero;     // stored, never read
        float scale;    // bin count / 10240, stored, never read
        Ipp32fc curves[kNumCurves][kCurveLength];
    };

    // One filter's settings, curves and modulation. The parameter fields are written by the
    // parameter mapping on any thread; the rest belongs to the audio thread (or the main thread
    // under the effect lock).
    struct eq_settings_t
    {
        int lowPassBin = 0;   // of the modulated cut-offs, written by the curve generation
        int highPassBin = 0;
        std::atomic<float> lowPassHz{22050.0f};
        std::atomic<float> highPassHz{0.0f};
        std::atomic<float> slope{0.0f};
        float lowPassCurve[kCurveLength];
        float highPassCurve[kCurveLength];
        float preSweepCurve[kCurveLength];   // the band-limited source, for the editors
        float finalCurve[kCurveLength];      // after the sweep: what the morph mixes
        int smoothMode = 0;                  // 1: slope ramps; 0: brick-wall band
        float smoothedSweep = 0.0f;
        std::atomic<float> sweepTarget{0.0f};
        std::atomic<bool> sweepMoving{false};
        // An edit asks for both cut-off curves to be made again at the next frame. Kept apart from
        // the frame's own flag, which each frame overwrites, so no edit is ever lost.
        std::atomic<bool> editPending{true};
        bool dirty = true;                 // the final curve changed in the last frame
        int builtStyle = -1;               // the edit style the pre-sweep curve was built from
        float builtSweepPosition = 0.0f;   // the sweep position the final curve was built with
        float rememberedLowPassModulation = -1.0f;
        float rememberedHighPassModulation = -1.0f;
        float modulationSums[kNumTargets] = {};
        std::atomic<float> sweepFactor{1.0f};
    };

    // The editor's pages read and write these in place (getEditState); the effect reads the first
    // three groups.
    struct edit_state_t
    {
        std::atomic<int32_t> morphMixActive{0};   // off: only the selected filter sounds
        std::atomic<int32_t> selectedFilter{0};
        std::atomic<int32_t> editStyle[kNumFilters] = {};   // kEditStyleFree or kEditStyleEQ
        std::atomic<float> randomAmount{0.0f};              // 0 .. 1, for onRandomEQ
        std::atomic<float> topMenuValue{0.0f};              // the filter page's menu
        std::atomic<int32_t> topMenuIndex{0};
        std::atomic<int32_t> envelopePage{0};
    };

    // Delays a block-rate modulation value so it meets the audio it was computed for.
    struct delay_ring_t
    {
        static constexpr int kSlots = 4096;
        // Writes value into each of frames slots and answers the value read last: the one written
        // delay frames before (the value itself without a delay).
        float process(float value, int frames);
        void setDelay(int frames);

        int64_t position = 0;
        float slots[kSlots] = {};
        int64_t delay = 0;
    };

    struct env_info_t
    {
        std::atomic<bool> active{false};
        libFX::libFXPingPongEnvelope envelope;
        delay_ring_t ring;
        std::atomic<float> value{0.0f};   // the latest delayed output, for displays
        std::atomic<float> depth[kNumTargets] = {};
        std::atomic<bool> links[kNumFilters] = {true, true, true, true};
    };

    struct lfo_info_t
    {
        std::atomic<bool> active{false};
        std::atomic<float> speed{0.0f};
        std::atomic<bool> sync{true};
        std::atomic<float> offset{0.0f};
        std::atomic<float> offsetHalf{0.0f};
        std::atomic<float> scale{1.0f};
        libFX::ClibFXLFO lfo;
        delay_ring_t ring;
        std::atomic<float> value{0.0f};
        std::atomic<float> depth[kNumTargets] = {};
        std::atomic<bool> links[kNumFilters] = {true, true, true, true};
        int groupOffset = 0;   // first note-length index of the group in use; 0 free-running
    };

    // Throws std::bad_alloc when the engine or the curve block cannot be had (createFXInstance
    // answers null then).
    CFXFEQ1();
    ~CFXFEQ1() override;

    // CInsertFX
    void process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames) override;
    bool isActive() const override { return mTailCounter < mTailLength; }
    void setSampleRate(float rate) override;
    void setBlockSize(long frames) override;
    // *out stays owned by the effect until its next chunk call.
    void getDataChunk(char** out, long& length) override;
    // A blob that cannot be unpacked changes nothing.
    void setDataChunk(char* data, long length) override;
    // Main thread: the editor view, made at the first call and kept for the effect's life.
    Meruv::CFXGenericEditor* getEditor() override;
    // Any thread: the signal memory is cleared at the start of the next block.
    void reset() override;
    int getParameterCount() const override { return kNumParams; }
    const char* getEffectName() const override { return "Prismel"; }
    Tarsis::ParameterProperty* getParameterProperty(int id) override;
    float* getModValuePRT(int index) override;
    void updateParameter(long, Tarsis::ParameterProperty* parameter) override { parameterChanged(parameter); }
    const Tarsis::ParameterPropertySetup* getPPSetup(int numericID) override;
    // A tempo that is zero, negative or not finite is ignored.
    void setTempo(float bpm) override;
    // round(4096 x rate / 44100) plus the converter's round trip: 4096 at 44.1 kHz.
    int getLatencySamples() const override { return mLatencySamples.load(); }
    // One millisecond of host samples.
    long getDesiredBlockSize() const override;

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // FFT size (main thread). 2048 and 4096 are kept, anything else is 1024. The curves keep their
    // shapes. When the engine cannot be built, the old size stays and false is answered.
    bool setFFTSize(int size);
    int getFFTSize() const;
    static int getFFTSizeIndex(int size);
    static const char* getFFTSizeString(int index);
    static int getFFTSizeFromIndex(int index);
    void setWindowType(int type);
    int getWindowType() const { return mWindowType.load(); }
    // Any thread: the spectra after the callback, both channels, without waiting: fftSize complex
    // values into each destination. Copies nothing (and answers false) unless fftSize is the running
    // engine's size, so buffers made for another size are never overrun, or when the engine is busy.
    bool copyFFTData(Ipp32fc** destination, int fftSize);
    float getFreqPerBin() const;
    int getBinIndex(float hz) const;

    // Curve edits (main thread, under the effect lock).
    // values holds count + 1 gains; ignored unless count is the current bin count.
    void setFilterData(int filter, const float* values, int count);
    void updateSpectrumMultiplierFromEQ(int filter);
    void onEditStyleChanged(int filter) { updateSpectrumMultiplierFromEQ(filter); }
    void onRandomEQ(int filter);
    void onResetEQ(int filter);
    void reset_free_filter(int filter);
    void filter_dirty();
    float getModulatedSweepCoeff(int filter) const;
    void setMorphLFOData(const CMorphLFO::morph_point_t* points);
    // Main thread, after the LFO page changed a sync modifier.
    void onLFOSpeedChanged();

    // The engine's frame callback; effect is this effect.
    static void static_call_processFFT(libFX::libFXFFTEffect::FFT_BufferList* list, void* effect);

    // The editor's view of the effect's state.
    edit_state_t* getEditState() { return &mEditState; }
    std::atomic<int32_t>* getSyncModifier(int lfo) { return &mSyncModifier[lfo]; }
    const eq_settings_t& getFilterSettings(int filter) const { return mFilters[filter]; }
    CSpectralConverter& getConverter(int filter) { return mConverters[filter]; }
    const SPECTRAL_FILTER* getSpectralFilter() const { return mSpectralFilter.get(); }
    env_info_t& getEnvelope(int envelope) { return mEnvelopes[envelope]; }
    lfo_info_t& getLFO(int lfo) { return mLFOs[lfo]; }
    const CMorphLFO& getMorphLFO() const { return mMorphLFO; }
    const CMorphLFO::morph_point_t* getMorphPath() const { return mMorphPath; }
    float getMorphWeight(int filter) const { return mMorphWeights[filter].load(); }
    float getGlobalModulationSum(int target) const { return mGlobalSums[target]; }
    libFX::libFXFFTEffect* getEngine() const { return mSlot.get(); }
    // Set by each tempo change; the editor's idle tick takes it and tells its views.
    bool takeBPMChanged() { return mBPMChanged.exchange(false); }
    // Set by each chunk load (on whichever thread the host reads it); the editor's idle tick takes
    // it and has its views read the new state.
    bool takeStateLoaded() { return mStateLoaded.exchange(false); }

    // Free-standing use and tests: the envelope length in quarter notes of a speed row's value
    // (one bar for an index outside the list).
    static float envelopeQuarterNotes(float speed);

private:
    // Per block (CFXFEQ1Process.cpp)
    void processPiece(float** in, float** out, const Tarsis::CHostTimeInfo& time, int frames);
    void takeEngineChange(libFX::libFXFFTEffect* engine);
    void clearSignal();
    void applyTempo(float bpm);
    void updateLatency();

    // Modulation (CFXFEQ1Modulation.cpp)
    void mapModulationRow(int id, float v);
    void runModulation(int frames, double position, bool playing);
    void addToSums(const std::atomic<float>* depth, const std::atomic<bool>* links, float output);
    void updateLFORate(int lfo);
    void updateMorphLFORate();
    void setModulationDelays(int fftSize);

    // Spectral filtering (CFXFEQ1Spectral.cpp); the effect lock is held.
    void processFFT(libFX::libFXFFTEffect::FFT_BufferList* list);
    void __update_spectral_filter(SPECTRAL_FILTER* block);
    void buildFilterCurve(int filter, SPECTRAL_FILTER* block);
    void __generate_lpf_hpf_coeff(eq_settings_t* filter, bool highPass);
    void computeMorphWeights(float* weights) const;
    void mixCurves(SPECTRAL_FILTER* block);

    // Curve block and size changes (CFXFEQ1Filters.cpp)
    bool applyFFTSize(int size);
    bool resizeSpectralFilter(int binCount);
    void markDirty(int filter);
    void copyEQCurve(int filter);

    // Chunk (CFXFEQ1Chunk.cpp)
    void writeEnvelope(int envelope);
    void readEnvelope(int envelope, const unsigned char* data, long length);

    Core::Threads::CriticalSection mLock;   // the effect lock
    libFX::CFFTEngineSlot mSlot{mLock};
    CSettingStore mSettingStore;
    float mModValues[kNumParams] = {};
    edit_state_t mEditState;
    std::atomic<int32_t> mSyncModifier[kNumLFOs] = {};

    std::unique_ptr<SPECTRAL_FILTER> mSpectralFilter;
    std::atomic<int> mFFTSize{1024};
    int mEngineBlockSize = 0;   // the block size the engine in the slot was built for
    std::atomic<int> mWindowType{libFX::libFXFFTEffect::kWindowBlackman};
    CSpectralConverter mConverters[kNumFilters];
    eq_settings_t mFilters[kNumFilters];

    // Morph pad and morph LFO.
    std::atomic<float> mMorphX{0.0f};
    std::atomic<float> mMorphY{0.0f};
    std::atomic<float> mMorphRotation{0.0f};
    std::atomic<bool> mMorphLFOEnabled{false};
    std::atomic<float> mMorphSpeed{3.0f};   // the row's value, for the rate after tempo changes
    CMorphLFO::morph_point_t mMorphPath[CMorphLFO::kPathLength] = {};
    CMorphLFO::morph_state_t mMorphState{};
    CMorphLFO mMorphLFO{&mMorphState, mMorphPath};
    std::atomic<float> mMorphLFOX{0.0f};
    std::atomic<float> mMorphLFOY{0.0f};
    std::atomic<float> mMorphWeights[kNumFilters] = {};

    env_info_t mEnvelopes[kNumEnvelopes];
    lfo_info_t mLFOs[kNumLFOs];
    float mGlobalSums[kNumTargets] = {};

    // Audio-thread scratch of the frame callback (also used under the lock by the rebuild).
    float mWorkCurve[kCurveLength] = {};
    float mSweepResult[kCurveLength] = {};
    CSweepAccumulators mSweepAccumulators;

    CSimpleDelay mWetPreDelay{kAlignmentSamples};
    CSimpleDelay mBypassDelay{kAlignmentSamples};
    libFX::libFXToolSampleRateConverter mConverter{2};
    std::atomic<int> mLatencySamples{kAlignmentSamples};
    std::atomic<bool> mBPMChanged{false};
    std::atomic<bool> mStateLoaded{false};
    // Made on the main thread; the audio thread feeds it while it is open.
    std::atomic<Meruv::CFXGenericEditor*> mEditor{nullptr};
    std::atomic<bool> mResetPending{false};

    // Engine changes, seen by the audio thread: the new engine's input fades in and what the old
    // one last put out fades away, so a size change or a chunk load never clicks.
    const libFX::libFXFFTEffect* mRunningEngine = nullptr;
    std::atomic<uint64_t> mEngineGeneration{0};   // counts the engines built
    uint64_t mRunningGeneration = 0;
    int mFadeInPosition = 1 << 30;
    float mLastWet[2] = {0.0f, 0.0f};
    float mWetFadeOut[2] = {0.0f, 0.0f};
};

}   // namespace Prismel
