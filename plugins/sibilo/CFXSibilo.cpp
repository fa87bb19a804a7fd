// Sibilo effect: construction, the side-chain process, parameters into the engine and the chunk.
#include "CFXSibilo.h"

#include "BufferMath.h"
#include "CFXSibiloEditor.h"

#include <algorithm>

namespace Sibilo {

namespace {

constexpr long kInitialDisplayFrames = 1024;

}   // namespace

CFXSibilo::CFXSibilo()
{
    for (int row = 0; row < kNumParams; ++row) {
        Tarsis::ParameterProperty* parameter = mPropertyManager.CreateProperty(&gSibiloParams[row]);
        if (row == kProcessWidth) {
            parameter->mValueRenderer = ppWidthRenderFunction;
        } else if (row == kSpeed) {
            parameter->mValueRenderer = ppSpeedRenderFunction;
        }
        // The engine receives the row's value at once.
        parameter->AddListener(this, true);
    }
    mLow = mPropertyManager.getPropertyByID(kLowFrequency);
    mHigh = mPropertyManager.getPropertyByID(kHighFrequency);
    mDetectionSolo = mPropertyManager.getPropertyByID(kDetectionSolo);
    mProcessingSolo = mPropertyManager.getPropertyByID(kProcessingSolo);
    attachParameterToSlot(0, 0);
    loadDefaultSettings();
    allocateDisplayBuffers(kInitialDisplayFrames);
}

CFXSibilo::~CFXSibilo()
{
    // The editor's views listen to the parameters: they go first.
    if (CFXSibiloEditor* editor = mEditor.exchange(nullptr)) {
        editor->forget();
    }
    // The parameters outlive the engine (they belong to the base): never notify into it again.
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        mPropertyManager.getProperty(i)->ForgetListener(this);
    }
}

void CFXSibilo::allocateDisplayBuffers(long frames)
{
    const auto length = static_cast<unsigned long>(std::clamp(frames, 1L, 1L << 20));
    mGainTrace.alloc(length, 1);
    mDetection.alloc(length, 2);
}

void CFXSibilo::process(float** in, float** sideChain, float** out, Tarsis::CHostTimeInfo& time, long frames)
{
    if (frames <= 0) {
        return;
    }
    // The display buffers hold one block; a longer one runs in pieces of their length.
    const long most =
        static_cast<long>(std::min(mGainTrace.getChannelLength(), mDetection.getChannelLength()));
    const bool hasDisplayBuffers =
        most > 0 && mGainTrace.getChannelCount() >= 1 && mDetection.getChannelCount() >= 2;
    const int piece = static_cast<int>(std::min(hasDisplayBuffers ? most : frames, 1L << 24));
    DSP::BufferMath::forEachSideChainPiece(
        in, sideChain, out, static_cast<int>(std::min(frames, 1L << 30)), piece,
        [&](float** pieceIn, float** pieceSide, float** pieceOut, int n, int offset) {
            mEngine.process(pieceIn, pieceSide, pieceOut, n, time.samplePosition + offset,
                            hasDisplayBuffers ? mGainTrace.getChannel(0) : nullptr,
                            hasDisplayBuffers ? mDetection.getChannels() : nullptr);
            if (hasDisplayBuffers) {
                feedEditor(pieceIn, pieceOut, n);
            }
        });
}

void CFXSibilo::feedEditor(float** in, float** out, int frames)
{
    CFXSibiloEditor* editor = mEditor.load(std::memory_order_acquire);
    if (editor != nullptr && editor->isEditorOpen()) {
        editor->copyBuffer(in, out, mDetection.getChannels(), mGainTrace.getChannel(0), frames);
    }
}

Meruv::CFXGenericEditor* CFXSibilo::getEditor()
{
    if (mEditor.load() == nullptr) {
        mEditor.store(new CFXSibiloEditor(this), std::memory_order_release);
    }
    return mEditor.load();
}

void CFXSibilo::setSampleRate(float rate)
{
    CInsertFX::setSampleRate(rate);
    mTailLength = 1;
    mEngine.setSampleRate(rate);
    mEngine.setTailLength(1);
}

void CFXSibilo::setBlockSize(long frames)
{
    CInsertFX::setBlockSize(frames);
    mEngine.setBlockSize(static_cast<int>(std::clamp(frames, 1L, 1L << 20)));
    allocateDisplayBuffers(frames);
}

void CFXSibilo::setBypass(bool bypass)
{
    CInsertFX::setBypass(bypass);
    mEngine.setBypass(bypass && getHostCallback() == nullptr);
}

void CFXSibilo::reset()
{
    mEngine.reset();
}

Tarsis::ParameterProperty* CFXSibilo::getParameterProperty(int id)
{
    return mPropertyManager.getPropertyByID(id);
}

float* CFXSibilo::getModValuePRT(int id)
{
    return id >= 0 && id < kNumParams ? &mModValues[id] : nullptr;
}

const Tarsis::ParameterPropertySetup* CFXSibilo::getPPSetup(int row)
{
    return row >= 0 && row < kNumParams ? &gSibiloParams[row] : nullptr;
}

void CFXSibilo::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    const int64_t id = parameter->getNumericID();
    if (id < 0 || id >= kNumParams) {
        return;
    }
    const float value = parameter->getCurrentValueModified(mModValues[id]);
    if (!mIsCorrectingBand && mLow != nullptr && mHigh != nullptr &&
        (parameter == mLow || parameter == mHigh) && mLow->getCurrentValue() >= mHigh->getCurrentValue()) {
        // The moved edge goes back to the other one; its listeners (this effect too) hear it.
        mIsCorrectingBand = true;
        if (parameter == mLow) {
            mLow->setValue(mHigh->getCurrentValue());
        } else {
            mHigh->setValue(mLow->getCurrentValue());
        }
        mIsCorrectingBand = false;
    }
    if (parameter == mDetectionSolo && value > 0.5f && mProcessingSolo != nullptr) {
        mProcessingSolo->setValue(0.0f);
    } else if (parameter == mProcessingSolo && value > 0.5f && mDetectionSolo != nullptr) {
        mDetectionSolo->setValue(0.0f);
    }
    // The engine limits each edge by the other edge's target. The other edge goes first, so the
    // engine ends with both values even when their notifications come late (a chunk applies them all
    // before anyone hears of them: Low 9000 would otherwise stop at the old High of 8000).
    if (parameter == mLow && mHigh != nullptr) {
        mEngine.setParameter(kHighFrequency, mHigh->getCurrentValueModified(mModValues[kHighFrequency]));
    } else if (parameter == mHigh && mLow != nullptr) {
        mEngine.setParameter(kLowFrequency, mLow->getCurrentValueModified(mModValues[kLowFrequency]));
    }
    mEngine.setParameter(static_cast<int>(id), value);
}

const char* CFXSibilo::CSibiloConverter::convertID(const char* storedID)
{
    return afterFirstUnderscore(CInserFXPPIDConverter::convertID(storedID));
}

void CFXSibilo::getDataChunk(char** out, long& length)
{
    writeParameterChunk(mSettingStore, out, length);
}

void CFXSibilo::setDataChunk(char* data, long length)
{
    char* parameters = nullptr;
    long parametersLength = 0;
    if (!readEffectChunk(mSettingStore, data, length, &parameters, parametersLength)) {
        return;
    }
    const bool isPresetLoad = isPresetLoading();
    // Listeners hear the stored values once all of them are in place, also for a preset: applied one
    // by one, a stored Low above the current High would be set back before the stored High arrives.
    mPropertyManager.beginSetProgram();
    if (!isPresetLoad) {
        mPropertyManager.setAllParamsToDefault();
    }
    if (parameters != nullptr) {
        CSibiloConverter converter(mFirstSlot, mSecondSlot, isPresetLoad);
        mPropertyManager.setChunkWithConverter(parameters, static_cast<unsigned long>(parametersLength),
                                               &converter);
    }
    mPropertyManager.endSetProgram();
    // An existing editor shows the loaded settings; a chunk never creates one.
    if (CFXSibiloEditor* editor = mEditor.load()) {
        editor->postDirty();
    }
}

}   // namespace Sibilo
