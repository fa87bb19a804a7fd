// Platterine effect: construction, parameters into the engine, the chunk and stored-ID conversion.
#include "CFXOrlempa.h"
#include "CFXOrlempaEditor.h"

#include "OrlempaValueTexts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platterine {

namespace {

// Stored names; saved projects rely on them.
constexpr const char* kAutoOffEntry = "AUTOOFFTIME";
constexpr const char* kParametersEntry = "PP_DATA";

Tarsis::ValueRendererFunction rendererOf(int row)
{
    using L = libFX::libFXOrlempa;
    // Several rows share a renderer; a row not named here gets null, so no renderer function is
    // chosen for it.
    switch (row) {
    case L::kInput:
        return renderInput;
    case L::kHumType:
        return renderHumType;
    case L::kHumPre:
    case L::kScratchPre:
    case L::kCracklePre:
    case L::kNoisePre:
    case L::kRumblePre:
        return renderPrePost;
    case L::kScratchType:
    case L::kCrackleType:
        return renderIndexPlus_1;
    case L::kNoiseType:
        return renderNoiseType;
    case L::kEngineSpeed:
        return renderWearSpeed;
    case L::kRumbleType:
        return renderEngineType;
    default:
        return nullptr;
    }
}

}   // namespace

CFXOrlempa::CFXOrlempa() : mEngine(std::make_unique<libFX::libFXOrlempa>())
{
    // The players exist before any parameter reaches them.
    loadEmbeddedLoops(mSamples, *mEngine);
    for (int row = 0; row < kNumParams; ++row) {
        // The property is created from the table row of the same index. Its renderer is set before
        // the listener is attached, and parameterChanged then runs with the engine already built.
        Tarsis::ParameterProperty* parameter = mPropertyManager.CreateProperty(&gOrlempaParams[row]);
        parameter->mValueRenderer = rendererOf(row);
        // The engine receives the row's value at once.
        parameter->AddListener(this, true);
    }
    // Needs the properties from the loop above.
    attachParameterToSlot(0, 0);
    loadDefaultSettings();
}

CFXOrlempa::~CFXOrlempa()
{
    // The editor's controls listen to the parameters: it goes while they still exist.
    if (mEditor) {
        // Gives back the reference that getEditor took with new; the editor is reference counted,
        // so it is not deleted directly.
        mEditor->forget();
        mEditor = nullptr;
    }
    // The parameters outlive the engine (they belong to the base): never notify into it again.
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        mPropertyManager.getProperty(i)->ForgetListener(this);
    }
    mEngine.reset();
}

Meruv::CFXGenericEditor* CFXOrlempa::getEditor()
{
    if (!mEditor) {
        mEditor = new Meruv::CFXOrlempaEditor(this);
    }
    return mEditor;
}

void CFXOrlempa::process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames)
{
    // Limited before the narrowing to int: a negative count becomes 0, and the upper limit is
    // 16777216 frames.
    const int count = static_cast<int>(std::clamp(frames, 0L, 1L << 24));
    if (!mEngine) {
        for (int c = 0; c < 2; ++c) {
            // In-place buffers already hold the result. Other buffers may still overlap, which
            // memmove allows and memcpy would not.
            if (in[c] != out[c]) {
                std::memmove(out[c], in[c], sizeof(float) * static_cast<size_t>(count));
            }
        }
        return;
    }
    mEngine->process(in, out, count, time.samplePosition);
}

void CFXOrlempa::setSampleRate(float rate)
{
    CInsertFX::setSampleRate(rate);
    // isActive compares the tail counter with this length, so with 1 the effect counts as active
    // while the counter is below 1.
    mTailLength = 1;
    mEngine->setSampleRate(rate);
}

void CFXOrlempa::setBlockSize(long frames)
{
    CInsertFX::setBlockSize(frames);
    // The engine gets at least 1 and at most 1048576 frames, while the base receives the count as
    // given.
    mEngine->setBlockSize(static_cast<int>(std::clamp(frames, 1L, 1L << 20)));
}

void CFXOrlempa::reset()
{
    mEngine->reset();
}

Tarsis::ParameterProperty* CFXOrlempa::getParameterProperty(int id)
{
    return mPropertyManager.getPropertyByID(id);
}

float* CFXOrlempa::getModValuePRT(int id)
{
    // Points at the live element, not a copy: parameterChanged reads the same array, so a
    // modulation written through the pointer counts at the next change that is handled.
    return id >= 0 && id < kNumParams ? &mModValues[id] : nullptr;
}

const Tarsis::ParameterPropertySetup* CFXOrlempa::getPPSetup(int row)
{
    return row >= 0 && row < kNumParams ? &gOrlempaParams[row] : nullptr;
}

void CFXOrlempa::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    // Checked at 64 bits before the cast to int, so that a large ID cannot wrap into the valid
    // range and index mModValues.
    const int64_t id = parameter->getNumericID();
    if (id < 0 || id >= kNumParams) {
        return;
    }
    // The engine receives the value with the parameter's modulation applied, not the plain one.
    mEngine->setParameter(int(id), parameter->getCurrentValueModified(mModValues[id]));
}

void CFXOrlempa::setAutoOffTime(float seconds)
{
    mEngine->setAutoOffTime(seconds);
}

const char* CFXOrlempa::COrlempaConverter::convertID(const char* storedID)
{
    const char* converted = CInserFXPPIDConverter::convertID(storedID);
    if (converted != nullptr && converted[0] == '#') {
        // Only the first underscore splits: "#3_a_b" becomes "a_b". The result points into the
        // base's string, so it lives no longer than that string does.
        if (const char* underscore = std::strchr(converted, '_')) {
            return underscore + 1;
        }
    }
    return converted;
}

void CFXOrlempa::getDataChunk(char** out, long& length)
{
    // The store is a member and is used again for each chunk, so entries from an earlier call have
    // to go first.
    mSettingStore.clearChunks();
    mSettingStore.addFloat(kAutoOffEntry, getAutoOffTime());
    char* parameters = nullptr;
    const long parametersLength = mPropertyManager.getChunk(&parameters);
    // An empty parameter chunk gets no entry; setDataChunk accepts a chunk without one and then
    // restores only the auto-off time.
    if (parametersLength > 0) {
        mSettingStore.addData(kParametersEntry, parameters, parametersLength);
    }
    mSettingStore.getSettings(out, length);
}

void CFXOrlempa::setDataChunk(char* data, long length)
{
    char* parameters = nullptr;
    long parametersLength = 0;
    if (!readEffectChunk(mSettingStore, data, length, &parameters, parametersLength)) {
        return;
    }
    const bool isPresetLoad = isPresetLoading();
    // Outside a preset load the parameters go to their defaults before the stored ones are
    // applied, so one that the chunk lacks does not keep its previous value. During a preset load
    // this reset is skipped.
    if (!isPresetLoad) {
        mPropertyManager.beginSetProgram();
        mPropertyManager.setAllParamsToDefault();
    }
    // A missing time would cut the noises in every quiet passage: the default stands in for it.
    void* stored = nullptr;
    long storedLength = 0;
    mSettingStore.getData(kAutoOffEntry, &stored, storedLength);
    // The length is checked before the entry is read as a four-byte float. NAN marks a missing or
    // short entry, so these cases and a stored non-finite number share the fallback below. The
    // finite test has to come before the clamp, which would let a NaN through; a stored 12 becomes
    // 5.
    float seconds = stored != nullptr && storedLength >= 4 ? mSettingStore.getFloat(kAutoOffEntry) : NAN;
    seconds = std::isfinite(seconds) ? std::clamp(seconds, kMinAutoOffSeconds, kMaxAutoOffSeconds)
                                     : libFX::libFXOrlempa::kDefaultAutoOffSeconds;
    setAutoOffTime(seconds);
    if (parameters != nullptr) {
        // Lives on the stack, for the length of the setChunkWithConverter call; it translates the
        // stored IDs while the parameters are read.
        COrlempaConverter converter(mFirstSlot, mSecondSlot, isPresetLoad);
        mPropertyManager.setChunkWithConverter(parameters, static_cast<unsigned long>(parametersLength),
                                               &converter);
    }
    mPropertyManager.endSetProgram();
}

}   // namespace Platterine
