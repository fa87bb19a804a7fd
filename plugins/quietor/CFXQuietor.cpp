// Quietor effect: construction, the side-chain process, parameters into the engine and the chunk.
#include "CFXQuietor.h"

#include "BufferMath.h"
#include "CFXQuietorEditor.h"

#include <algorithm>

namespace Quietor {

namespace {

// Wraps the gate engine as an insert effect. Parameter changes arrive in parameterChanged and go
// on to the engine; audio goes through the side-chain process, cut into pieces that fit the gain
// trace. The engine writes each piece's gains from the start of that trace, so feedEditor must
// hand them to the editor before the next piece overwrites them. De-click is an engine flag
// without a parameter row, which is why the chunk methods store and restore it separately.
constexpr unsigned long kInitialTraceFrames = 1024;

}   // namespace

CFXQuietor::CFXQuietor()
{
    for (int row = 0; row < kNumParams; ++row) {
        // The engine receives the row's value at once.
        mPropertyManager.CreateProperty(&gQuietorParams[row])->AddListener(this, true);
    }
    attachParameterToSlot(0, 0);
    loadDefaultSettings();
    // Gives process a trace to work with even if it runs before setBlockSize.
    mGainTrace.alloc(kInitialTraceFrames, 1);
}

CFXQuietor::~CFXQuietor()
{
    // The editor's views listen to the parameters: they go first.
    if (CFXQuietorEditor* editor = mEditor.exchange(nullptr)) {
        // The pointer is already null here, so a feedEditor call that starts later finds no
        // editor.
        editor->forget();
    }
    // The parameters outlive the engine (they belong to the base): never notify into it again.
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        mPropertyManager.getProperty(i)->ForgetListener(this);
    }
}

void CFXQuietor::process(float** in, float** sideChain, float** out, Tarsis::CHostTimeInfo& time, long frames)
{
    if (frames <= 0) {
        return;
    }
    // The trace buffer holds one block; a longer one runs in pieces of its length.
    const long most = static_cast<long>(mGainTrace.getChannelLength());
    const bool hasTrace = most > 0 && mGainTrace.getChannelCount() >= 1;
    // With a 1024-frame trace, a 2500-frame block runs as 1024, 1024 and 452 frames. Without a
    // trace the block is not cut to fit and the editor gets nothing. The caps keep both lengths
    // inside an int.
    const int piece = static_cast<int>(std::min(hasTrace ? most : frames, 1L << 24));
    DSP::BufferMath::forEachSideChainPiece(
        in, sideChain, out, static_cast<int>(std::min(frames, 1L << 30)), piece,
        [&](float** pieceIn, float** pieceSide, float** pieceOut, int n, int offset) {
            mEngine.process(pieceIn, pieceSide, pieceOut, n, time.samplePosition + offset, time.playing,
                            hasTrace ? mGainTrace.getChannel(0) : nullptr);
            if (hasTrace) {
                feedEditor(pieceIn, pieceSide, n);
            }
        });
}

void CFXQuietor::feedEditor(float** in, float** sideChain, int frames)
{
    // The acquire pairs with the release store in getEditor: a non-null pointer seen here leads to
    // a fully constructed editor.
    CFXQuietorEditor* editor = mEditor.load(std::memory_order_acquire);
    if (editor == nullptr || !editor->isEditorOpen()) {
        return;
    }
    // The scope shows what the detector hears: the side chain while the gate listens to it.
    const bool keyed =
        mEngine.isSideChainOn() && sideChain != nullptr && sideChain[0] != nullptr && sideChain[1] != nullptr;
    editor->copyBuffer(keyed ? sideChain : in, mGainTrace.getChannel(0), frames);
}

Meruv::CFXGenericEditor* CFXQuietor::getEditor()
{
    if (mEditor.load() == nullptr) {
        mEditor.store(new CFXQuietorEditor(this), std::memory_order_release);
    }
    return mEditor.load();
}

void CFXQuietor::setSampleRate(float rate)
{
    CInsertFX::setSampleRate(rate);
    mTailLength = 1;
    mEngine.setSampleRate(rate);
    mEngine.setTailLength(1);
}

void CFXQuietor::setBlockSize(long frames)
{
    CInsertFX::setBlockSize(frames);
    // At least one frame, so process keeps a trace for a block size of zero or less; at most
    // 1048576, beyond which process cuts the block into pieces.
    mGainTrace.alloc(static_cast<unsigned long>(std::clamp(frames, 1L, 1L << 20)), 1);
}

void CFXQuietor::setBypass(bool bypass)
{
    CInsertFX::setBypass(bypass);
    mEngine.setBypass(bypass && getHostCallback() == nullptr);
}

void CFXQuietor::reset()
{
    mGainTrace.clear();
    mEngine.reset();
}

Tarsis::ParameterProperty* CFXQuietor::getParameterProperty(int id)
{
    return mPropertyManager.getPropertyByID(id);
}

float* CFXQuietor::getModValuePRT(int id)
{
    return id >= 0 && id < kNumParams ? &mModValues[id] : nullptr;
}

const Tarsis::ParameterPropertySetup* CFXQuietor::getPPSetup(int row)
{
    return row >= 0 && row < kNumParams ? &gQuietorParams[row] : nullptr;
}

void CFXQuietor::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    // The ID serves both as the engine's parameter index and as the index into mModValues, so this
    // range check also guards the array access below.
    const int64_t id = parameter->getNumericID();
    if (id < 0 || id >= kNumParams) {
        return;
    }
    mEngine.setParameter(static_cast<int>(id), parameter->getCurrentValueModified(mModValues[id]));
}

const char* CFXQuietor::CQuietorConverter::convertID(const char* storedID)
{
    return afterFirstUnderscore(CInserFXPPIDConverter::convertID(storedID));
}

void CFXQuietor::getDataChunk(char** out, long& length)
{
    startEffectChunk(mSettingStore);
    mSettingStore.addInt32("DECLICK", mEngine.isDeclickOn() ? 1 : 0);
    mSettingStore.getSettings(out, length);
}

void CFXQuietor::setDataChunk(char* data, long length)
{
    char* parameters = nullptr;
    long parametersLength = 0;
    if (!readEffectChunk(mSettingStore, data, length, &parameters, parametersLength)) {
        return;
    }
    // A preset load skips the bracket's opening and the full reset, so at this point only the two
    // shapes return to their defaults.
    const bool isPresetLoad = isPresetLoading();
    if (!isPresetLoad) {
        mPropertyManager.beginSetProgram();
        mPropertyManager.setAllParamsToDefault();
    }
    // Must come before the stored parameters are applied, or it would overwrite shapes the chunk
    // contains.
    getParameterProperty(kAttackShape)->setValueToDefault();
    getParameterProperty(kReleaseShape)->setValueToDefault();
    // Set ahead of the parameters, so that a Mix, Attack or Release change notified during the
    // load computes the ramp steps with the new flag.
    mEngine.setDeclick(mSettingStore.getInt32("DECLICK") == 1);
    if (parameters != nullptr) {
        CQuietorConverter converter(mFirstSlot, mSecondSlot, isPresetLoad);
        mPropertyManager.setChunkWithConverter(parameters, static_cast<unsigned long>(parametersLength),
                                               &converter);
    }
    mPropertyManager.endSetProgram();
    // An existing editor shows the loaded settings; a chunk never creates one.
    if (CFXQuietorEditor* editor = mEditor.load()) {
        editor->postDirty();
    }
}

}   // namespace Quietor
