// CFXTessivar: construction, parameters into the engine, the solo rule and the effect chunk.
#include "CFXTessivar.h"

#include "CFXTessivarEditor.h"
#include "VelumbraValueTexts.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Velumbra {

namespace {
// The chunk's one entry; saved projects and presets know it by this name.
constexpr const char* kParametersEntry = "PP_DATA";
}   // namespace

const char* CFXTessivar::CVelumbraConverter::convertID(const char* storedID)
{
    const char* converted = CInserFXPPIDConverter::convertID(storedID);
    if (converted && converted[0] == '#') {
        if (const char* underscore = std::strchr(converted, '_')) {
            return underscore + 1;
        }
    }
    return converted;
}

CFXTessivar::CFXTessivar()
{
    mEngine = new libFXTessivar();
    for (int r = 0; r < kNumParams; ++r) {
        Tarsis::ParameterProperty* parameter = mPropertyManager.CreateProperty(&gSemivoParams[r]);
        // Notifies at once: the row's initial value reaches the engine now.
        parameter->AddListener(this, true);
        switch (r) {
        case kFFTSize:
            parameter->mValueRenderer = renderFFTSize;
            break;
        case kFFTOversample:
            parameter->mValueRenderer = renderOversampling;
            break;
        case kSplitFreq:
            parameter->mValueRenderer = renderSplitFreq;
            break;
        case kSplitMode:
            parameter->mValueRenderer = renderSplitMode;
            break;
        case kB1Solo:
        case kB2Solo:
            mSolo[r - kB1Solo] = parameter;
            break;
        default:
            break;
        }
    }
    attachParameterToSlot(0, 0);
    loadDefaultSettings();
}

CFXTessivar::~CFXTessivar()
{
    // The editor's views listen to the parameters: they go first.
    if (CFXTessivarEditor* editor = mEditor.exchange(nullptr)) {
        editor->forget();
    }
    // The parameters outlive the engine (they belong to the base): never notify into it again.
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        mPropertyManager.getProperty(i)->ForgetListener(this);
    }
    delete mEngine;
    mEngine = nullptr;
}

void CFXTessivar::process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames)
{
    if (frames <= 0) {
        return;
    }
    if (mEngine) {
        mEngine->process(in, out, static_cast<int>(frames), time.samplePosition);
    } else {
        for (int c = 0; c < 2; ++c) {
            std::memmove(out[c], in[c], static_cast<size_t>(frames) * sizeof(float));
        }
    }
    CFXTessivarEditor* editor = mEditor.load(std::memory_order_acquire);
    if (editor != nullptr && editor->isEditorOpen()) {
        editor->notifyProcessedSamples(out, frames);
    }
}

Meruv::CFXGenericEditor* CFXTessivar::getEditor()
{
    if (mEditor.load() == nullptr) {
        mEditor.store(new CFXTessivarEditor(this), std::memory_order_release);
    }
    return mEditor.load();
}

void CFXTessivar::setSampleRate(float rate)
{
    CInsertFX::setSampleRate(rate);
    mTailLength = 1;
    if (mEngine) {
        mEngine->setSampleRate(rate);
        // The host sets the rate while it does not process: an engine asked for by settings given
        // before playback is in place for the first block, so every render of a project starts
        // alike (the block size set-up waits as well).
        mEngine->waitForRebuild();
    }
    if (CFXTessivarEditor* editor = mEditor.load()) {
        editor->sampleRateChanged(rate);
    }
}

void CFXTessivar::setBlockSize(long frames)
{
    CInsertFX::setBlockSize(frames);
    if (mEngine) {
        mEngine->setBlockSize(static_cast<int>(std::clamp(frames, 0L, 1L << 20)));
    }
}

void CFXTessivar::reset()
{
    if (mEngine) {
        mEngine->reset();
    }
}

bool CFXTessivar::isPresetValid(const char* name) const
{
    return CInsertFX::isPresetValid(name) || (name && std::strncmp(name, "Tessivar", 64) == 0);
}

Tarsis::ParameterProperty* CFXTessivar::getParameterProperty(int index)
{
    return mPropertyManager.getPropertyByID(index);
}

float* CFXTessivar::getModValuePRT(int index)
{
    return index >= 0 && index < kNumParams ? &mModValues[index] : nullptr;
}

const Tarsis::ParameterPropertySetup* CFXTessivar::getPPSetup(int numericID)
{
    return numericID >= 0 && numericID < kNumParams ? &gSemivoParams[numericID] : nullptr;
}

int CFXTessivar::getLatencySamples() const
{
    return mEngine ? mEngine->getLatencySamples() : libFXTessivar::kAlignmentSamples;
}

void CFXTessivar::loadDefaultSettings()
{
    CInsertFX::loadDefaultSettings();
    if (mEngine) {
        mEngine->waitForRebuild();
    }
}

void CFXTessivar::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    const int64_t row = parameter->getNumericID();
    if (row < 0 || row >= kNumParams) {
        return;
    }
    const float value = parameter->getCurrentValueModified(mModValues[row]);
    // Soloing one band takes the other's solo away. A solo switched off leaves the other band's
    // alone: program loads and host automation send every value again, and an unchanged "off"
    // must not clear the other band's solo.
    if ((row == kB1Solo || row == kB2Solo) && !mInSoloRule && mSolo[0] && mSolo[1] && value > 0.5f) {
        mInSoloRule = true;
        mSolo[row == kB1Solo ? 1 : 0]->setValue(0.0f);
        mInSoloRule = false;
    }
    if (mEngine) {
        mEngine->setParameter(static_cast<int>(row), value);
    }
}

void CFXTessivar::getDataChunk(char** out, long& length)
{
    mSettingStore.clearChunks();
    char* parameters = nullptr;
    const long parametersLength = mPropertyManager.getChunk(&parameters);
    if (parametersLength > 0) {
        mSettingStore.addData(kParametersEntry, parameters, parametersLength);
    }
    mSettingStore.getSettings(out, length);
}

void CFXTessivar::setDataChunk(char* data, long length)
{
    if (!data || length <= 0) {
        return;
    }
    // The caller may hand back the blob of our own last getDataChunk, which the store frees first.
    std::vector<char> blob(data, data + length);
    mSettingStore.clearChunks();
    mSettingStore.setSettings(blob.data(), length);

    void* parameters = nullptr;
    long parametersLength = 0;
    mSettingStore.getData(kParametersEntry, &parameters, parametersLength);
    // A blob without entries, or whose parameter entry cannot be read, would otherwise reset every
    // parameter to its default: such a chunk changes nothing.
    if (mSettingStore.getEntryCount() == 0 ||
        (parameters && !isParameterChunkReadable(static_cast<char*>(parameters), parametersLength))) {
        return;
    }

    const bool presetLoading = isPresetLoading();
    if (!presetLoading) {
        mPropertyManager.beginSetProgram();
        mPropertyManager.setAllParamsToDefault();
    }
    if (parameters) {
        CVelumbraConverter converter(0, 0, presetLoading);
        mPropertyManager.setChunkWithConverter(static_cast<char*>(parameters),
                                               static_cast<unsigned long>(parametersLength), &converter);
    }
    mPropertyManager.endSetProgram();
    if (mEngine) {
        mEngine->waitForRebuild();
    }
}

}   // namespace Velumbra
