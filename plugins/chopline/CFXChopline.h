// The Chopline effect: the gate engine's parameters, Offset's range tied to Length, the effect chunk
// with the pattern settings block, and the default pattern.
#pragma once

#include "CInsertFX.h"
#include "CSettingStore.h"
#include "ChoplineParameters.h"
#include "ParameterChangeListener.h"
#include "libFXChopline.h"

#include <atomic>

namespace Chopline {

class CFXChoplineEditor;

// Owns the DSP wrapper and the eleven parameters of gChoplineParams. Offset's range is half the
// pattern length either way (Length 15: -7..7); each change of that range is told to the host
// through the host callback, which the adapters pass on from the main thread.
//
// Effect chunk (a settings blob; saved projects and pattern files rely on it):
//   "PP_DATA"      the parameter chunk (left out of pattern files)
//   "Version"      "1.5.0"
//   "QZ_SETTINGS"  the settings block: settings, labels and both pattern rows (CFXChoplineChunk.cpp)
//   "QZ_SHUFFLE"   float, the engine's shuffle
//   "QZ_OFFSET"    float, Offset's value
// A pattern file is the same blob without "PP_DATA": loading one changes every parameter but
// FreeRun. A new instance loads "Default Preset.qzPreset" from the content folder, or a built-in
// pattern when there is none.
//
// Threads: process on the audio thread. parameterChanged on whichever thread set the parameter
// (Length automated by a host runs the Offset range change on the audio thread; the host hears of
// it from the adapter's main-thread queue). Chunks, pattern files and default settings on the main
// thread; a block processed during a load may use a mix of old and new settings.
class CFXChopline : public CInsertFX, public Tarsis::ParameterChangeListener
{
public:
    // Stored IDs qualified by an effect slot ("#FX#kPad1FX0_Contour") apply to the plain ID.
    class CChoplineConverter : public CInsertFX::CInserFXPPIDConverter
    {
    public:
        using CInserFXPPIDConverter::CInserFXPPIDConverter;
        const char* convertID(const char* storedID) override;
    };

    CFXChopline();
    ~CFXChopline() override;

    void process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames) override;
    bool isActive() const override { return mTailCounter < mTailLength; }
    void setSampleRate(float rate) override;   // not positive and finite: ignored
    // *out stays owned by the effect until its next chunk call.
    void getDataChunk(char** out, long& length) override;
    // A blob that holds no readable entry changes nothing.
    void setDataChunk(char* data, long length) override;
    // Main thread: the editor view, made on the first call and kept until the effect goes.
    Meruv::CFXGenericEditor* getEditor() override;
    void reset() override;
    int getParameterCount() const override { return kNumParams; }
    const char* getEffectName() const override { return "Chopline"; }
    Tarsis::ParameterProperty* getParameterProperty(int numericID) override;
    float* getModValuePRT(int row) override;
    void updateParameter(long, Tarsis::ParameterProperty* parameter) override { parameterChanged(parameter); }
    const Tarsis::ParameterPropertySetup* getPPSetup(int row) override;
    void setTempo(float bpm) override;   // not positive and finite: ignored
    // The default pattern file of the content folder, else the built-in pattern.
    void loadDefaultSettings() override;
    // 1 ms sub-blocks: the clock is placed at the host's position at least every millisecond.
    long getDesiredBlockSize() const override;

    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // Applies the pattern entries of a read store: the settings block, shuffle and offset. A store
    // without a settings block loads the default pattern.
    void setChoplinePreset(CSettingStore* store);
    // The engine, for the pattern editor and display (main thread).
    libFX::CChopline* getChopline() { return mEngine ? mEngine->getChopline() : nullptr; }
    // Set by the pattern-file writers around getDataChunk: the chunk then leaves out "PP_DATA".
    void setPatternSaving(bool saving) { mPatternSaving = saving; }

private:
    // Applies a blob; false when it holds no readable entry (nothing changed then).
    bool applyChunk(char* data, long length);
    // Reads the settings block into the parameters and the pattern; every field is read only when
    // it lies inside the block's length bytes.
    void readSettingsBlock(const unsigned char* block, long length);
    void writeSettingsBlock(unsigned char* block);
    bool loadDefaultPatternFile();
    void loadFallbackPattern();
    void tieOffsetToLength();
    void setParameterValue(int row, float value);

    // Tells an editor view that exists that the pattern changed (main thread; never makes one).
    void updateEditorDisplay();

    libFX::libFXChopline* mEngine = nullptr;
    std::atomic<CFXChoplineEditor*> mEditor{nullptr};   // read by process on the audio thread
    float mModulation[kNumParams] = {};   // per-row modulation amounts; nothing here changes them
    CSettingStore mSettingStore;          // the chunk handed out by getDataChunk
    Tarsis::ParameterProperty* mOffsetParameter = nullptr;
    Tarsis::ParameterProperty* mLengthParameter = nullptr;
    bool mPatternSaving = false;
    bool mLoadingDefault = false;   // the default file is being read: no second attempt
};

}   // namespace Chopline
