// Semivo effect: construction, parameters into the engine, the chunk and stored-ID conversion.
#include "CFXSemivo.h"

#include "CFXSemivoEditor.h"

#include <algorithm>

namespace Semivo {

namespace {

// Stored names; saved projects rely on them.
constexpr const char* kAntiAliasEntry = "ANTI_ALIAS";

}   // namespace

CFXSemivo::CFXSemivo()
{
    for (int row = 0; row < kNumParams; ++row) {
        // The rows double as parameter IDs: parameterChanged uses the ID to index both mModValues
        // and the engine's parameters.
        Tarsis::ParameterProperty* parameter = mPropertyManager.CreateProperty(&gSemivoParams[row]);
        if (row == kTranspose) {
            parameter->mValueRenderer = renderTranspose;
        }
        // The engine receives the row's value at once.
        parameter->AddListener(this, true);
    }
    attachParameterToSlot(0, 0);
    loadDefaultSettings();
}

Meruv::CFXGenericEditor* CFXSemivo::getEditor()
{
    if (!mEditor) {
        mEditor = new CFXSemivoEditor(this);
    }
    return mEditor;
}

CFXSemivo::~CFXSemivo()
{
    // The editor was built with a pointer to this effect, so its reference is given up while the
    // effect is still whole.
    if (mEditor) {
        mEditor->forget();
        mEditor = nullptr;
    }
    // The parameters outlive the engine (they belong to the base): never notify into it again.
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        mPropertyManager.getProperty(i)->ForgetListener(this);
    }
}

void CFXSemivo::process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames)
{
    // The clamp comes before the narrowing to int, so a negative count becomes 0 and a huge one
    // stops at 16777216 instead of wrapping.
    mEngine.process(in, out, static_cast<int>(std::clamp(frames, 0L, 1L << 24)), time.samplePosition);
}

void CFXSemivo::setSampleRate(float rate)
{
    CInsertFX::setSampleRate(rate);
    // isActive compares the tail counter with this length, so the effect counts as active only
    // while the counter is below 1.
    mTailLength = 1;
    mEngine.setSampleRate(rate);
}

void CFXSemivo::setBlockSize(long frames)
{
    CInsertFX::setBlockSize(frames);
    // The engine is given at least 1 frame and at most 1048576, while the base keeps the size as
    // passed.
    mEngine.setBlockSize(static_cast<int>(std::clamp(frames, 1L, 1L << 20)));
}

void CFXSemivo::reset()
{
    mEngine.reset();
}

Tarsis::ParameterProperty* CFXSemivo::getParameterProperty(int id)
{
    return mPropertyManager.getPropertyByID(id);
}

float* CFXSemivo::getModValuePRT(int id)
{
    // The pointer leads straight into mModValues and stays valid for the effect's life. A write
    // through it notifies nobody; the engine gets the value when parameterChanged next runs for
    // that ID.
    return id >= 0 && id < kNumParams ? &mModValues[id] : nullptr;
}

const Tarsis::ParameterPropertySetup* CFXSemivo::getPPSetup(int row)
{
    return row >= 0 && row < kNumParams ? &gSemivoParams[row] : nullptr;
}

void CFXSemivo::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    const int64_t id = parameter->getNumericID();
    // This check also guards the index into mModValues below.
    if (id < 0 || id >= kNumParams) {
        return;
    }
    mEngine.setParameter(int(id), parameter->getCurrentValueModified(mModValues[id]));
}

const char* CFXSemivo::CSemivoConverter::convertID(const char* storedID)
{
    // The base conversion has to come first, as the prefix is cut from its result: an ID that is
    // still "#3_GAIN" after it becomes "GAIN".
    return afterFirstUnderscore(CInserFXPPIDConverter::convertID(storedID));
}

void CFXSemivo::getDataChunk(char** out, long& length)
{
    // The store is started first, then given the switch, and only then written out, so the entry
    // is part of the returned data.
    startEffectChunk(mSettingStore);
    mSettingStore.addInt32(kAntiAliasEntry, getAntiAliasState() ? 1 : 0);
    mSettingStore.getSettings(out, length);
}

void CFXSemivo::setDataChunk(char* data, long length)
{
    char* parameters = nullptr;
    long parametersLength = 0;
    if (!readEffectChunk(mSettingStore, data, length, &parameters, parametersLength)) {
        return;
    }
    const bool isPresetLoad = isPresetLoading();
    if (!isPresetLoad) {
        mPropertyManager.beginSetProgram();
        // Defaults go in before the stored values, so a parameter absent from the chunk ends at
        // its default and not at its previous setting.
        mPropertyManager.setAllParamsToDefault();
    }
    if (parameters != nullptr) {
        CSemivoConverter converter(mFirstSlot, mSecondSlot, isPresetLoad);
        mPropertyManager.setChunkWithConverter(parameters, static_cast<unsigned long>(parametersLength),
                                               &converter);
    }
    // An entry too short to hold its number counts as missing.
    void* stored = nullptr;
    long storedLength = 0;
    mSettingStore.getData(kAntiAliasEntry, &stored, storedLength);
    // The length is checked before the number is read. Without a usable entry the switch keeps its
    // present state, even outside a preset load.
    if (!isPresetLoad && stored != nullptr && storedLength >= 4) {
        setAntiAliasState(mSettingStore.getInt32(kAntiAliasEntry) == 1);
    }
    mPropertyManager.endSetProgram();
}

}   // namespace Semivo
