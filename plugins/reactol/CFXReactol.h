// The Reactol effect: fingerprint matching, its three parameters, its chunk and fingerprint files.
#pragma once

#include "CFingerprintSet.h"
#include "CInsertFX.h"
#include "CSettingStore.h"
#include "CStringBufferd.h"
#include "ParameterChangeListener.h"
#include "ReactolFingerprint.h"
#include "ReactolParameters.h"
#include "libFXReactol.h"

#include <atomic>
#include <memory>

namespace Reactol {

class CFXReactolEditor;

// Messages for the editor's notify, compared by pointer.
extern const char* const kNotifyUpdateAutogainButton;
extern const char* const kNotifyRecordStopped;
extern const char* const kNotifyUpdateFingerprintLabel;
extern const char* const kNotifyUpdateLockState;

// Stored-ID conversion: the shell's, then an old slot ID "#FX#kPad1FX0NumBands" applies to "NumBands".
class CReactolConverter : public CInsertFX::CInserFXPPIDConverter
{
public:
    using CInserFXPPIDConverter::CInserFXPPIDConverter;
    const char* convertID(const char* storedID) override;
};

// Owns the engine (libFXReactol) and the fingerprints it matches with: the current one (recorded,
// cleared, or restored from a chunk), the target one (loaded from a ".fingerprint" file or a chunk)
// and their difference, the correction.
//
// The effect has no undelayed bypass of its own: the shell's bypass route, delayed by the reported
// 16384 samples, is the bypass, and the processed route keeps sounding while the shell fades over.
//
// Threads: process on the audio thread. parameterChanged on whichever thread set the parameter.
// Chunks, files, default settings, the recording buttons, rate and block size on the main thread;
// they change the fingerprints under their writers' lock, which the audio thread only tries (see
// CFingerprintSet). The editor view is made by the first getEditor() and kept until the effect goes;
// the effect tells it of changes through its notify (any thread), and the engine hands it the
// analysis spectra of every frame.
class CFXReactol : public CInsertFX, public Tarsis::ParameterChangeListener
{
public:
    using fingerprint_t = Reactol::fingerprint_t;
    enum class Fingerprint
    {
        kCurrent,
        kTarget,
        kDelta
    };

    CFXReactol();
    ~CFXReactol() override;

    void process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames) override;
    bool isActive() const override { return mTailCounter < mTailLength; }
    // The bins stay at k x 44100 / 16384 Hz whatever the rate.
    void setSampleRate(float rate) override;
    // A new, empty STFT engine, built here and swapped in at the next block.
    void setBlockSize(long frames) override;
    // *out stays owned by the effect until its next chunk call.
    void getDataChunk(char** out, long& length) override;
    // A chunk that cannot be read changes nothing.
    void setDataChunk(char* data, long length) override;
    // Main thread: the editor view, made on the first call and kept (one reference) for the
    // effect's life.
    Meruv::CFXGenericEditor* getEditor() override;
    // Switching bypass on ends a running recording.
    void setBypass(bool bypass) override;
    // Ends a running recording; the STFT engine is cleared at the next block, so no audio from
    // before the reset is heard again.
    void reset() override;
    int getParameterCount() const override { return kNumParams; }
    const char* getEffectName() const override { return "Reactol"; }
    Tarsis::ParameterProperty* getParameterProperty(int numericID) override;
    float* getModValuePRT(int index) override;
    void updateParameter(long, Tarsis::ParameterProperty* parameter) override { parameterChanged(parameter); }
    const Tarsis::ParameterPropertySetup* getPPSetup(int numericID) override;
    // The STFT engine's 16384 samples at any rate, so the shell's bypass route stays aligned.
    int getLatencySamples() const override { return libFXReactol::getLatencySamples(); }
    // Target (and, unless lock current is on, current) to the floor without data, the label to
    // "no fingerprint", then the default preset or the parameter defaults.
    void loadDefaultSettings() override;

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // Recording (editor buttons).
    void onRecordStart() { mEngine->startRecording(); }
    void onRecordEnd() { mEngine->requestRecordingEnd(); }
    bool isRecording() const { return mEngine->isRecording(); }

    void setAutogain(bool on) { mEngine->setAutoGain(on); }
    bool getAutogain() const { return mEngine->getAutoGain(); }
    // Keep the current fingerprint when a preset is loaded or the defaults are restored.
    void setLockCurrent(bool locked) { mLockCurrent = locked; }
    bool getLockCurrent() const { return mLockCurrent; }
    // "no fingerprint" or the path of the last target file loaded.
    const char* getFingerprintLabel() const { return mLabel.get(); }

    // The current fingerprint flat at 0 dB, with data (the lock does not prevent it).
    void clearCurrentFingerprint();
    // A ".fingerprint" file as the target. A file that is missing, unreadable, larger than 1 MiB or
    // not a fingerprint changes nothing (false), except that a missing or unreadable file named
    // "Default" gives a flat 0 dB target. A fingerprint of another FFT size counts as loaded but keeps
    // the target's magnitudes.
    bool loadFingerprint(const char* path);
    // The current fingerprint as a ".fingerprint" file, written beside and renamed over the path;
    // false when it could not be written (an existing file then stays as it was).
    bool saveFingerprint(const char* path);
    // Reads a fingerprint file into fp (smoothed with fp's band count when above 0); true when the
    // file was read and its identifier and version match, even when its magnitudes were not taken.
    static bool static_load_fingerprint_from_file(fingerprint_t* fp, const char* path);
    static void __process_resolution_filter(fingerprint_t* fp, int bands)
    {
        processResolutionFilter(fp, bands);
    }

    // Main thread: a copy of one of the fingerprints, taken under their lock.
    void copyFingerprint(Fingerprint which, fingerprint_t& out);
    float getAutoGainLevelDb() const { return mFingerprints.getAutoGainDb(); }
    // Any thread: changes with every change of the fingerprints and their correction.
    uint32_t getCorrectionGeneration() const { return mFingerprints.getCorrectionGeneration(); }
    // The display states a restored state held while no editor existed; false when there were none.
    bool getKeptDisplayButtonStates(int& states) const
    {
        states = mDisplayButtonStates;
        return mHasDisplayButtonStates;
    }
    libFXReactol* getEngine() { return mEngine.get(); }

private:
    struct NestedFingerprint;   // a fingerprint entry of a chunk, read aside

    // The label while no target file is loaded; saved projects hold it.
    static constexpr const char* kNoFingerprintLabel = "no fingerprint";

    // With the fingerprints' lock held: the stored magnitudes and band curve of fp up to 16383 at
    // the floor.
    static void clearToFloor(fingerprint_t& fp);
    void applyNested(fingerprint_t& fp, const NestedFingerprint& nested, bool present);
    // Any thread: one of the editor messages to the editor, when there is one.
    void notifyEditor(const char* message);

    std::atomic<CFXReactolEditor*> mEditor{nullptr};
    CFingerprintSet mFingerprints;
    std::unique_ptr<libFXReactol> mEngine;
    CSettingStore mChunkStore;
    float mModValues[kNumParams] = {};
    Core::CStringBufferd<2048> mLabel;
    bool mLockCurrent = false;
    // The editor's display buttons as last read from a chunk, kept and written back while no editor
    // exists, so that saving with the editor closed loses nothing.
    int mDisplayButtonStates = -1;
    bool mHasDisplayButtonStates = false;
};

}   // namespace Reactol
