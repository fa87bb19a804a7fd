// Centrix effect: construction, parameters into the engine, the chunk and stored-ID conversion.
#include "CFXCentrix.h"
#include "CFXCentrixEditor.h"

#include "BufferMath.h"

#include <algorithm>

namespace Centrix {

CFXCentrix::CFXCentrix() : mEngine(gSlopeTable, gNumSlopes)
{
    for (int row = 0; row < kNumParams; ++row) {
        Tarsis::ParameterProperty* parameter = mPropertyManager.CreateProperty(&gCentrixParams[row]);
        if (row == kSlope) {
            parameter->mValueRenderer = renderSlope;
        } else if (row == kStereoLevel) {
            parameter->mValueRenderer = renderStereoLevel;
        }
        // The engine receives the row's value at once.
        parameter->AddListener(this, true);
    }
    attachParameterToSlot(0, 0);
    loadDefaultSettings();
}

CFXCentrix::~CFXCentrix()
{
    // The editor's controls listen to the parameters: it goes while they still exist.
    if (mEditor) {
        mEditor->forget();
        mEditor = nullptr;
    }
    // The parameters outlive the engine (they belong to the base): never notify into it again.
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        mPropertyManager.getProperty(i)->ForgetListener(this);
    }
}

Meruv::CFXGenericEditor* CFXCentrix::getEditor()
{
    if (!mEditor) {
        mEditor = new Meruv::CFXCentrixEditor(this);
    }
    return mEditor;
}

void CFXCentrix::process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames)
{
    // Hosted, the plug-in class routes the dry signal itself and fades between the routes, so the
    // engine keeps running; only a free-standing effect answers bypass with its own input.
    if (getBypass() && getHostCallback() == nullptr) {
        DSP::BufferMath::copyStereoBuffer(out, in, frames);
        return;
    }
    mEngine.process(in, out, static_cast<int>(std::clamp(frames, 0L, 1L << 24)), time.samplePosition);
}

void CFXCentrix::setSampleRate(float rate)
{
    CInsertFX::setSampleRate(rate);
    mTailLength = 1;
    mEngine.setSampleRate(rate);
}

void CFXCentrix::setBlockSize(long frames)
{
    CInsertFX::setBlockSize(frames);
    mEngine.setBlockSize(static_cast<int>(std::clamp(frames, 1L, 1L << 20)));
}

void CFXCentrix::reset()
{
    mEngine.reset();
}

Tarsis::ParameterProperty* CFXCentrix::getParameterProperty(int id)
{
    return mPropertyManager.getPropertyByID(id);
}

float* CFXCentrix::getModValuePRT(int id)
{
    return id >= 0 && id < kNumParams ? &mModValues[id] : nullptr;
}

const Tarsis::ParameterPropertySetup* CFXCentrix::getPPSetup(int row)
{
    return row >= 0 && row < kNumParams ? &gCentrixParams[row] : nullptr;
}

void CFXCentrix::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    const int64_t id = parameter->getNumericID();
    if (id < 0 || id >= kNumParams) {
        return;
    }
    mEngine.setParameter(int(id), parameter->getCurrentValueModified(mModValues[id]));
}

const char* CFXCentrix::CCentrixConverter::convertID(const char* storedID)
{
    return withoutSlotPrefix(CInserFXPPIDConverter::convertID(storedID));
}

void CFXCentrix::getDataChunk(char** out, long& length)
{
    writeParameterChunk(mSettingStore, out, length);
}

void CFXCentrix::setDataChunk(char* data, long length)
{
    char* parameters = nullptr;
    long parametersLength = 0;
    if (!readEffectChunk(mSettingStore, data, length, &parameters, parametersLength)) {
        return;
    }
    const bool isPresetLoad = isPresetLoading();
    if (!isPresetLoad) {
        mPropertyManager.beginSetProgram();
        mPropertyManager.setAllParamsToDefault();
    }
    if (parameters != nullptr) {
        CCentrixConverter converter(mFirstSlot, mSecondSlot, isPresetLoad);
        mPropertyManager.setChunkWithConverter(parameters, static_cast<unsigned long>(parametersLength),
                                               &converter);
    }
    mPropertyManager.endSetProgram();
    // The engine snaps to the loaded values and retunes; hosted, at the start of the next block.
    requestReset();
}

}   // namespace Centrix
