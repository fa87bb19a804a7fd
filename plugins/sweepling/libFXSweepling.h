// The Sweepling's DSP engine: a modulated low-pass/high-pass pair, two EQ bands, pan, volume and mix.
#pragma once

#include "CEQFilter.h"
#include "CFXBase.h"
#include "CHostTimeInfo.h"
#include "CLPHIFilterCombo.h"
#include "CModHandler.h"
#include "CNChannelBuffer.h"
#include "ClibFXLFO.h"
#include "CriticalSection.h"
#include "SweeplingDivisions.h"
#include "SweeplingParameters.h"
#include "libFXPingPongEnvelope.h"

#include <atomic>

namespace libFX {

// Works in sub-blocks of at most one millisecond, each ending early at the next cycle start of an
// active LFO or envelope, and re-evaluates all modulation once per sub-block: two tempo-synced
// envelopes (envelope 1 moves the filters, pan and volume; envelope 2 the EQ bands) and two LFOs,
// whose amounts two modulation matrices (one per LFO) move in turn. Modulation follows the host's
// song position while the transport runs, and runs on by itself while it stands when independent
// play is on.
//
// Threads: process() runs on the audio thread and holds the engine lock for the whole host block;
// the matrices take the same lock to swap their process lists. setParameter, setTempo and the
// other setters come from the effect on whichever thread changed a parameter; they store single
// values that process() reads once per sub-block. Filter-order changes are only recorded here and
// carried out by the filter pair at its next chunk on the audio thread. setSampleRate,
// setBlockSize and reset take the lock, so they wait for a running block to end. Envelope edits
// run on the main thread with table rendering off while a point list is rebuilt.
//
// A NaN or an infinity in the input costs at most the sub-block it arrives in: every filter whose
// state stops being finite resets itself, and reset() clears every filter state.
//
// The filter pair holds a large coefficient cache: create engines on the heap.
class libFXSweepling : public CFXBase
{
public:
    libFXSweepling();
    ~libFXSweepling() override;

    // Audio thread: one host block of two channels. samplePosition is the host's sample position
    // of the block start; time is the host's transport for it.
    void process(float** in, float** out, int frames, double samplePosition, Tarsis::CHostTimeInfo& time);
    using CFXBase::process;

    void setSampleRate(float rate) override;
    // Tempos that are zero, negative or not finite are ignored: the last good tempo stays.
    void setTempo(float bpm) override;
    // ids 0..74; list parameters arrive already translated into division or shape ids. A value that
    // is not finite is ignored.
    void setParameter(int id, float value) override;
    void reset() override;
    void setBlockSize(int frames) override;
    // Both envelopes and both matrices back to their defaults; parameters are the effect's.
    void loadDefaultSettings();

    // The modulation sum last applied to parameter id (clamped into 0..74), for display.
    const float* getModValPtr(int id) const;
    // The value in force after modulation, as last applied (clamped into 0..74).
    float getEffectiveValue(int id) const;
    DSP::CNPointEnvelope* getEnvelope(int i);
    int getEnvelopeLength(int i) const;   // division id; 5 for other i
    void invertEnvelope(int i);
    void reverseEnvelope(int i);
    void __load_envelope_defaults(int i);
    void setIndependentPlayState(bool on);   // off also resets the engine
    bool getIndependentPlayState() const { return mIndependentPlay.load(); }
    CModHandler* getModHandler(int i);

    // Tempo divisions (ids 0..32).
    static const char* getStringFromSynceTime(int id, bool longName);
    static float getQuarterMultiplierFromSyncTime(int id);
    // One cycle per division at the tempo; 0 for an id outside 0..32 or a tempo or rate that is
    // not a positive number.
    static double getHzFromSyncTime(int id, float tempo, float sampleRate);
    // The candidate division nearest to hz; every id 0..32 when candidates is null or count <= 0.
    static int getSyncTimeFromHz(float hz, float tempo, float sampleRate, const int* candidates, int count);
    static int getEnvelopeIndexFromParameter(int id);   // 0, 1, or -1
    static int getLFOIndexFromParameter(int id);        // 0, 1, or -1

private:
    struct ParameterRecord
    {
        std::atomic<float> value{0.0f};   // latest from setParameter
        float effective = 0.0f;           // after modulation
        float modulation = 0.0f;          // modulation sum last applied
    };
    struct EnvelopeState
    {
        std::atomic<bool> on{false};
        std::atomic<int> lengthId{5};
        float output = 0.0f;
    };
    struct LFOState
    {
        std::atomic<bool> on{false};
        std::atomic<bool> sync{false};
        std::atomic<double> rate{0.0};
        std::atomic<int> syncedId{0};
        std::atomic<double> effectiveFrequency{0.0};
        std::atomic<float> offset{0.0f};
        float offsetHalf = 0.0f;
        float offsetScale = 1.0f;
        float output = 0.0f;
        // The last snap to a division (audio thread): the same frequency, tempo and table give the
        // same division again without the search.
        double snappedFrom = -1.0;
        float snappedTempo = 0.0f;
        int snappedTable = -1;
        double snappedHz = 0.0;
    };

    void __process_modifier_and_set_parameter(int n, bool playing, Tarsis::CHostTimeInfo& time);
    // The frequency of the division nearest to hz at the tempo (the lowest id among equals).
    double snapToDivision(LFOState& lfo, double hz, float tempo) const;
    // Moves a plain value by a modulation amount in the parameter's normalised range; unclamped on
    // linear rows, held within the range on curved rows.
    float moveValue(int id, float value, float amount) const;
    float value(int id) const { return mParameters[id].value.load(std::memory_order_relaxed); }
    void updateLFOFrequency(int k);
    void updateDivisionFrequencies();
    void registerModulation(int k);
    void emptyMatrix(CModHandler& matrix);
    void resetLocked();

    std::atomic<float> mMix{0.0f};
    std::atomic<int> mTimeOffset{0};
    std::atomic<bool> mIndependentPlay{true};
    std::atomic<bool> mEQOn{false};
    float mVolume = 0.0f;
    float mVolumeRampCoefficient = 0.0f;
    ParameterRecord mParameters[Sweepling::kNumParams];
    EnvelopeState mEnvelopeStates[2];
    LFOState mLFOStates[2];
    float mModulationTargets[2][Sweepling::kNumParams] = {};
    float mAutomationSources[2] = {};
    Core::Threads::CriticalSection mLock;
    Tarsis::CNChannelBuffer mDryBuffer;
    Tarsis::CNChannelBuffer mWetBuffer;
    std::atomic<double> mQuarterPosition{0.0};
    double mQuartersPerSample = 0.0;
    CLPHIFilterCombo mFilters;
    DSP::Filter::CEQFilter mEQBands[2];
    CModHandler mMatrices[2];
    libFXPingPongEnvelope mEnvelopes[2];
    ClibFXLFO mLFOs[2];
    double mDivisionFrequencies[kSyncTimeCount] = {};
    std::atomic<int> mDivisionTable{0};   // counts the changes of mDivisionFrequencies
};

}   // namespace libFX
