// The Vocorra effect: the vowel filter engine driven by its parameters, two song-synchronous
// envelopes and an envelope follower; the envelope lengths with Time Offset's range, and the chunk.
#pragma once

#include "CFX_Vocorra.h"
#include "CInsertFX.h"
#include "CNPointEnvelope.h"
#include "CSettingStore.h"
#include "CVocorraFollower.h"
#include "ParameterChangeListener.h"
#include "VocorraParameters.h"

#include <atomic>

namespace Vocorra {

class CFXVocorraEditor;

// Owns the engine, both envelopes, the follower and the 29 parameters of gVocorraParams. Once per
// block (44 frames) the envelopes and the follower give three levels; each modulation row scales
// one of them, and the sums (limited to -1 .. 1) move Mix, Formant, Offset and Robotize from
// their set values towards an end of their ranges, and shift the vowel.
//
// Transport: playing, the envelopes (and a synced LFO) are placed at the song position plus Time
// Offset at every block; stopped with the play flag on, they run on freely; stopped with it off,
// they stand (a finished envelope 1 rewinds both, and the LFO) and the follower rests.
//
// Speed and Speed Synced always stand at the same knob position: a change of one moves the other,
// and Sync chooses which of them sets the LFO rate.
//
// Effect chunk (a settings blob; saved projects and presets rely on it):
//   "PP_DATA"               the parameter chunk
//   "Envelope1", "Envelope2" one envelope record each (CFXVocorraChunk.cpp)
//   "ACTIVE_DISPLAY"        int32, the editor's page (0 envelope 1, 1 envelope 2, 2 follower)
//
// Threads: process and setTempo on the audio thread. parameterChanged on whichever thread set the
// parameter; the values the audio thread reads are relaxed atomics. Chunks, default settings and
// the length menus on the main thread; Time Offset's range changes reach the host through the host
// callback, which the adapters pass on from the main thread. Each envelope has its own lock:
// processBlock holds it for one block, setTempo while it rescales, and every change of points off
// the audio thread takes it, so the audio thread never walks a list being rebuilt. The main thread
// holds it only while it changes points, never long. setBlockSize and setSampleRate must not overlap
// process (the shell calls them under its process lock).
class CFXVocorra : public CInsertFX, public Tarsis::ParameterChangeListener
{
public:
    // One row of the envelope length table: the length in quarter notes and its menu text.
    struct LengthInfo
    {
        int quarterNotes;
        const char* text;
    };
    static constexpr int kNumLengths = 6;
    static constexpr int kNumEnvelopes = 2;
    static constexpr long kSubBlockFrames = 44;

    // Stored-ID conversion: after the base's, an ID that still begins with "#" loses its first 12
    // characters (the slot prefix "#FX#kPad1FX0").
    class CVocorraConverter : public CInsertFX::CInserFXPPIDConverter
    {
    public:
        using CInserFXPPIDConverter::CInserFXPPIDConverter;
        const char* convertID(const char* storedID) override;
    };

    CFXVocorra();
    ~CFXVocorra() override;

    // frames of both channels, in pieces of at most the follower's block size. Bypassed without a
    // host (free-standing) the input is copied; hosted, the plug-in class routes the dry signal and
    // fades between the routes, so the effect plays on.
    void process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames) override;
    // Always true: the effect never counts silence.
    bool isActive() const override { return true; }
    // Positive finite rates only.
    void setSampleRate(float rate) override;
    // The follower's working buffer; frames <= 0 is ignored.
    void setBlockSize(long frames) override;
    // *out stays owned by the effect until its next chunk call.
    void getDataChunk(char** out, long& length) override;
    // A blob that holds no readable entry changes nothing; damaged envelope records leave their
    // envelope as it was.
    void setDataChunk(char* data, long length) override;
    // Main thread: the editor view, made on the first call and kept until the effect goes.
    Meruv::CFXGenericEditor* getEditor() override;
    // Both envelopes back to their start, the engine's filters cleared; the LFO phases stay.
    void reset() override;
    int getParameterCount() const override { return kNumParams; }
    const char* getEffectName() const override { return "Vocorra"; }
    Tarsis::ParameterProperty* getParameterProperty(int numericID) override;
    // Entries 0, 4, 5 and 6: this block's modulation sums of Mix, Formant, Offset and Robotize;
    // entry 1: the LFO rate in Hz.
    float* getModValuePRT(int numericID) override;
    void updateParameter(long, Tarsis::ParameterProperty* parameter) override { parameterChanged(parameter); }
    const Tarsis::ParameterPropertySetup* getPPSetup(int row) override;
    // Every envelope duration keeps its musical length; a synced LFO follows. Not positive and
    // finite: ignored.
    void setTempo(float bpm) override;
    // The default envelopes (a ramp over each envelope's length), then the default preset of the
    // content folder when there is one, else every parameter's default.
    void loadDefaultSettings() override;
    long getDesiredBlockSize() const override { return kSubBlockFrames; }

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // Main thread (the length menus): stretches the envelope to the new length and sets Time
    // Offset's range to half the longer envelope either way, in sixteenths.
    void setEnvelopeTableLengthIndex(int envelope, int index);
    // The stored index of envelope clamp(envelope, 0, 1), as set (readers clamp it).
    int getEnvelopeLengthIndex(int envelope) const;
    // Row clamp(index, 0, 5) of the length table.
    static const LengthInfo& getLengthTableInfo(int index);

    // Envelope clamp(i, 0, 1), for the envelope editors (which edit points under its lock).
    DSP::CNPointEnvelope& getEnvelope(int i);
    // The play flag: envelopes and follower run while the transport is stopped.
    bool getPlayState() const { return mPlaying.load(std::memory_order_relaxed); }
    void setPlayState(bool on) { mPlaying.store(on, std::memory_order_relaxed); }
    // The editor's page, kept and saved until an editor takes it.
    int getActiveDisplay() const { return mActiveDisplay; }
    void setActiveDisplay(int page) { mActiveDisplay = page; }
    bool isSynced() const { return mSynced.load(std::memory_order_relaxed); }

    libFX::CFX_Vocorra& getEngine() { return mEngine; }
    CVocorraFollower& getFollower() { return mFollower; }

private:
    struct EnvelopeRecord;

    float currentValue(int id) const { return mCurrentValues[id].load(std::memory_order_relaxed); }
    void storeCurrentValue(int id, float value)
    {
        mCurrentValues[id].store(value, std::memory_order_relaxed);
    }
    // Audio thread: one piece of at most the follower's block size.
    void processPiece(float** in, float** out, const Tarsis::CHostTimeInfo& time, int frames);
    void applyModulation(float envelope1, float envelope2, float follower);
    // Moves partner to the knob position of source (telling every listener but this effect) and
    // takes partner's value.
    void alignKnob(int source, int partner);
    void storeSpeed(float hz);
    void updateLfoRate();
    void updateTimeOffsetRange();
    void loadDefaultEnvelopes();

    void writeEnvelope(int envelope);
    bool findEnvelopeRecord(int envelope, EnvelopeRecord& record);
    void readEnvelope(int envelope, const EnvelopeRecord& record);

    std::atomic<float> mCurrentValues[kNumParams] = {};
    Tarsis::ParameterProperty* mParameters[kNumParams] = {};
    float mModValues[kNumParams] = {};   // entry 1 written from any thread: through atomic_ref
    CSettingStore mSettingStore;
    libFX::CFX_Vocorra mEngine;
    DSP::CNPointEnvelope mEnvelopes[kNumEnvelopes];
    int mLengthIndex[kNumEnvelopes] = {1, 1};
    std::atomic<bool> mSynced{false};
    std::atomic<bool> mPlaying{true};
    CVocorraFollower mFollower;
    int mActiveDisplay = 0;
    std::atomic<CFXVocorraEditor*> mEditor{nullptr};   // read by process on the audio thread
};

}   // namespace Vocorra
