// Grizzle effect: construction, parameters into the engine, the chunk and stored-ID conversion.
#include "CFXGrizzle.h"
#include "CFXGrizzleEditor.h"

#include <algorithm>

namespace Grizzle {

CFXGrizzle::CFXGrizzle()
{
    // Rows are created in table order, and each row's ID equals its index, so the same number
    // later picks the property, the entry in mModValues and the engine parameter. Adding the
    // listener already calls parameterChanged, which works here because the engine and the
    // modulation values are members built before this body runs.
    for (int row = 0; row < kNumParams; ++row) {
        // The engine receives the row's value at once.
        mPropertyManager.CreateProperty(&gGrizzleParams[row])->AddListener(this, true);
    }
    attachParameterToSlot(0, 0);
    loadDefaultSettings();
}

CFXGrizzle::~CFXGrizzle()
{
    // The parameters outlive the engine (they belong to the base): never notify into it again.
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        mPropertyManager.getProperty(i)->ForgetListener(this);
    }
    // The editor's controls listen to the parameters: it goes while they still exist.
    if (mEditor != nullptr) {
        mEditor->forget();
        mEditor = nullptr;
    }
}

Meruv::CFXGenericEditor* CFXGrizzle::getEditor()
{
    if (mEditor == nullptr) {
        mEditor = new Meruv::CFXGrizzleEditor(this);
    }
    return mEditor;
}

void CFXGrizzle::process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames)
{
    // The clamp keeps the cast to int in range; a negative count becomes 0, for which the engine
    // returns at once.
    mEngine.process(in, out, static_cast<int>(std::clamp(frames, 0L, 1L << 24)), time.samplePosition);
}

void CFXGrizzle::setSampleRate(float rate)
{
    CInsertFX::setSampleRate(rate);
    mTailLength = 1;
    mEngine.setSampleRate(rate);
}

Tarsis::ParameterProperty* CFXGrizzle::getParameterProperty(int id)
{
    return mPropertyManager.getPropertyByID(id);
}

float* CFXGrizzle::getModValuePRT(int id)
{
    // The caller gets a pointer into mModValues itself. A value written through it reaches the
    // engine only when parameterChanged next runs for that ID.
    return id >= 0 && id < kNumParams ? &mModValues[id] : nullptr;
}

const Tarsis::ParameterPropertySetup* CFXGrizzle::getPPSetup(int row)
{
    return row >= 0 && row < kNumParams ? &gGrizzleParams[row] : nullptr;
}

void CFXGrizzle::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    const int64_t id = parameter->getNumericID();
    // Tested on the 64-bit ID, before it is narrowed to int and used as an index into mModValues.
    if (id < 0 || id >= kNumParams) {
        return;
    }
    // Fuzz feeds the engine twice: its normalised value sets the turn-down after the clip, and the
    // modulated value sent below sets the gain before it.
    if (id == kFuzz) {
        mEngine.setNormalisedFuzz(parameter->getCurrentValue_normalized());
    }
    mEngine.setParameter(int(id), parameter->getCurrentValueModified(mModValues[id]));
}

const char* CFXGrizzle::CGrizzleConverter::convertID(const char* storedID)
{
    return afterFirstUnderscore(CInserFXPPIDConverter::convertID(storedID));
}

void CFXGrizzle::getDataChunk(char** out, long& length)
{
    writeParameterChunk(mSettingStore, out, length);
}

void CFXGrizzle::setDataChunk(char* data, long length)
{
    char* parameters = nullptr;
    long parametersLength = 0;
    // Reading comes before beginSetProgram, so a failed read returns with no program change begun.
    if (!readEffectChunk(mSettingStore, data, length, &parameters, parametersLength)) {
        return;
    }
    const bool isPresetLoad = isPresetLoading();
    if (!isPresetLoad) {
        mPropertyManager.beginSetProgram();
        // Defaults must come before the stored values, which then overwrite them; the other way
        // round would wipe what was loaded.
        mPropertyManager.setAllParamsToDefault();
    }
    if (parameters != nullptr) {
        CGrizzleConverter converter(mFirstSlot, mSecondSlot, isPresetLoad);
        mPropertyManager.setChunkWithConverter(parameters, static_cast<unsigned long>(parametersLength),
                                               &converter);
    }
    mPropertyManager.endSetProgram();
    if (mEditor != nullptr) {
        mEditor->postDirty();
    }
}

}   // namespace Grizzle
