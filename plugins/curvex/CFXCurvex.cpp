// CFXCurvex: construction, parameters into the engine, the shape commands and the scope feed.
#include "CFXCurvex.h"

#include "CFXCurvexEditor.h"

#include "CFXGenericEditor.h"
#include "CurvexValueTexts.h"

#include <algorithm>
#include <cstring>

namespace Curvex {

namespace {

// Connects the parameters, the engine, the scope and the editor. A changed parameter arrives in
// parameterChanged(), which passes its value to the engine and asks for new shape tables if the
// row affects them. process() runs the engine and hands its output to feedScope(), which serves
// the scope while the editor is open. The engine must exist before the parameters are listened to,
// and the editor, made on first request, is reached from other methods through an atomic pointer.
constexpr unsigned long kScopeStartFrames = 1024;

// Picks the rows whose change needs new shape tables; for the others, passing the value to the
// engine is enough.
bool rendersTables(int row)
{
    switch (row) {
    case kLinkCurves:
    case kSmoothPositive:
    case kSmoothNegative:
    case kSmoothLink:
    case kNoisePositive:
    case kNoiseNegative:
    case kNoiseLink:
        return true;
    default:
        return false;
    }
}

}   // namespace

// After the base conversion, a leading "#" part is cut off up to and including the first
// underscore: "#3_Mix" becomes "Mix". An ID with "#" but no underscore is returned whole. The
// result points into the converted string and is not a copy.
const char* CFXCurvex::CCurvexIDConverter::convertID(const char* storedID)
{
    const char* converted = CInserFXPPIDConverter::convertID(storedID);
    if (converted && converted[0] == '#') {
        if (const char* underscore = std::strchr(converted, '_')) {
            return underscore + 1;
        }
    }
    return converted;
}

CFXCurvex::CFXCurvex()
{
    mScopeProvider = new Meruv::CMultiLayerScopeDataProvider();
    // Made before the parameter loop, because parameterChanged() drops values while there is no
    // engine and the initial ones would be lost.
    mEngine = new libFXCurvex();
    for (int r = 0; r < kNumParams; ++r) {
        Tarsis::ParameterProperty* parameter = mPropertyManager.CreateProperty(&gCurvexParams[r]);
        // Notifies at once: the row's initial value reaches the engine now.
        parameter->AddListener(this, true);
        switch (r) {
        case kFilter:
            parameter->mValueRenderer = ppRenderFilter;
            break;
        case kFilterPosition:
            parameter->mValueRenderer = ppRenderFilterPosition;
            break;
        case kNoisePositive:
        case kNoiseNegative:
            parameter->mValueRenderer = ppRenderdB;
            break;
        case kScalePositive:
        case kScaleNegative:
            parameter->mValueRenderer = ppRenderScale;
            break;
        default:
            break;
        }
    }
    mScopeProvider->initialize(1);
    mScopeProvider->setVisibleTime(kScopeVisibleMs);
    mScopeBuffer.alloc(kScopeStartFrames, 2);
    // Stereo, both channels.
    mScopeChannels = new Meruv::CMultiLayerScopeDataProvider::channel_info_t{
        2, 4, {mScopeBuffer.getChannel(0), mScopeBuffer.getChannel(1)}};
    attachParameterToSlot(0, 0);
    loadDefaultSettings();
}

CFXCurvex::~CFXCurvex()
{
    // The editor's views listen to the parameters and read the engine: they go first.
    if (CFXCurvexEditor* editor = mEditor.exchange(nullptr)) {
        editor->forget();
    }
    // The parameters outlive the engine (they belong to the base): never notify into it again.
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        mPropertyManager.getProperty(i)->ForgetListener(this);
    }
    delete mScopeChannels;
    delete mEngine;
    mEngine = nullptr;
    delete mScopeProvider;
}

void CFXCurvex::process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames)
{
    if (frames <= 0 || !in || !out) {
        return;
    }
    if (mEngine) {
        mEngine->process(in, out, static_cast<int>(frames), time.samplePosition);
    } else {
        // Without an engine the input passes through unchanged. memmove allows the host to give
        // the same or overlapping buffers for input and output.
        for (int c = 0; c < 2; ++c) {
            std::memmove(out[c], in[c], static_cast<size_t>(frames) * sizeof(float));
        }
    }
    feedScope(out, frames);
}

void CFXCurvex::feedScope(float** out, long frames)
{
    const auto capacity = static_cast<long>(mScopeBuffer.getChannelLength());
    if (capacity <= 0 || !mScopeChannels) {
        return;
    }
    // Read once, so all pieces of a block are treated alike even if the editor opens or closes
    // meanwhile.
    const bool open = isEditorOpen();
    // The copy buffer holds one announced block; a longer block is passed on in pieces.
    for (long done = 0; done < frames;) {
        // With a capacity of 512, a block of 1200 frames goes out as 512, 512 and 176.
        const long n = std::min(capacity, frames - done);
        float* piece[2] = {out[0] + done, out[1] + done};
        mScopeBuffer.copy_from(piece, 2, static_cast<unsigned long>(n));
        if (open) {
            Meruv::CMultiLayerScopeDataProvider::channel_info_t* layers[1] = {mScopeChannels};
            mScopeProvider->update(layers, static_cast<int>(n));
        }
        done += n;
    }
    if (open) {
        // No null test is needed: isEditorOpen() found the pointer set, and getEditor() stores a
        // new one only when it is null.
        mEditor.load(std::memory_order_acquire)->setScopeDirty();
    }
}

// Creates the editor on the first call and returns the same one afterwards. The release store
// pairs with the acquire loads elsewhere, so a thread that sees the pointer also sees a fully
// built editor. Test and store are separate steps, so calls must come from one thread.
Meruv::CFXGenericEditor* CFXCurvex::getEditor()
{
    if (mEditor.load() == nullptr) {
        mEditor.store(new CFXCurvexEditor(this), std::memory_order_release);
    }
    return mEditor.load();
}

void CFXCurvex::tellEditorLoadDone()
{
    CFXCurvexEditor* editor = mEditor.load(std::memory_order_acquire);
    if (editor != nullptr && editor->isEditorOpen()) {
        editor->presetLoadDone();
    }
}

bool CFXCurvex::isEditorOpen() const
{
    CFXCurvexEditor* editor = mEditor.load(std::memory_order_acquire);
    return editor != nullptr && editor->isEditorOpen();
}

void CFXCurvex::setSampleRate(float rate)
{
    CInsertFX::setSampleRate(rate);
    mTailLength = 1;
    if (mEngine) {
        mEngine->setSampleRate(rate);
        // The host sets the rate while it does not process: tables asked for by settings given
        // before playback are in place for the first block, so every render of a project starts
        // alike.
        mEngine->waitForShapeData();
    }
    mScopeProvider->setSampleRate(rate);
}

void CFXCurvex::setBlockSize(long frames)
{
    CInsertFX::setBlockSize(frames);
    if (frames <= 0) {
        return;
    }
    // Capped at 1048576 frames; feedScope() splits blocks longer than the buffer.
    mScopeBuffer.alloc(static_cast<unsigned long>(std::min(frames, 1L << 20)), 2);
    // The allocation may have moved the samples, so the scope's channel pointers are taken again.
    mScopeChannels->buffers[0] = mScopeBuffer.getChannel(0);
    mScopeChannels->buffers[1] = mScopeBuffer.getChannel(1);
    if (mEngine) {
        mEngine->setBlockSize(static_cast<int>(std::min(frames, 1L << 20)));
        mEngine->waitForShapeData();   // as for the rate
    }
}

void CFXCurvex::reset()
{
    mScopeBuffer.clear();
    if (mEngine) {
        mEngine->reset();
    }
}

Tarsis::ParameterProperty* CFXCurvex::getParameterProperty(int index)
{
    return mPropertyManager.getPropertyByID(index);
}

// Hands out the address of the row's modulation value, which parameterChanged() reads when it
// works out the value for the engine. An index out of range gives null.
float* CFXCurvex::getModValuePRT(int index)
{
    return index >= 0 && index < kNumParams ? &mModValues[index] : nullptr;
}

const Tarsis::ParameterPropertySetup* CFXCurvex::getPPSetup(int numericID)
{
    return numericID >= 0 && numericID < kNumParams ? &gCurvexParams[numericID] : nullptr;
}

int CFXCurvex::getLatencySamples() const
{
    return mEngine ? mEngine->getLatencySamples() : libFXCurvex::kReportedLatency;
}

void CFXCurvex::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    const int64_t row = parameter->getNumericID();
    // The range test also protects the index into mModValues below.
    if (row < 0 || row >= kNumParams || !mEngine) {
        return;
    }
    mEngine->setParameter(static_cast<int>(row), parameter->getCurrentValueModified(mModValues[row]));
    // During a load many rows may change, so no tables are requested one by one;
    // loadDefaultSettings() asks for them once at its end.
    if (rendersTables(static_cast<int>(row)) && !mLoading) {
        mEngine->updateShapeData();
    }
}

void CFXCurvex::loadDefaultSettings()
{
    // Straight curves first: a default preset that holds curves of its own replaces them.
    if (mEngine) {
        for (int side = 0; side < 2; ++side) {
            CFixedTimeNPoint* envelope = mEngine->getEnvelope(side);
            // Old points go first, then the start level and the one default point are set;
            // updatePoints() comes last, after all edits of the envelope.
            envelope->clearPoints();
            envelope->setStartLevel(0.0f, true);
            envelope->addPoint(0, libFXCurvex::kDefaultPoint);
            envelope->updatePoints();
        }
    }
    CInsertFX::loadDefaultSettings();
    // The wait comes before the editor is told, so the tables are finished when it reacts to the
    // load.
    if (mEngine) {
        mEngine->updateShapeData();
        mEngine->waitForShapeData();
    }
    tellEditorLoadDone();
}

CFixedTimeNPoint* CFXCurvex::getEnvelope(int side)
{
    return mEngine ? mEngine->getEnvelope(side) : nullptr;
}

// Does nothing during a load, for the same reason as in parameterChanged().
void CFXCurvex::updateShapeData()
{
    if (mEngine && !mLoading) {
        mEngine->updateShapeData();
    }
}

// Like copyShape() and resetShape(), this blocks until the engine's tables are ready, so the
// caller can show the new shape at once. parameterChanged() only asks for tables and does not
// wait.
void CFXCurvex::invertShape(int side)
{
    if (mEngine) {
        mEngine->invertShape(side);
        mEngine->waitForShapeData();
    }
}

void CFXCurvex::copyShape(int side)
{
    if (mEngine) {
        mEngine->copyShape(side);
        mEngine->waitForShapeData();
    }
}

void CFXCurvex::resetShape(int side)
{
    if (mEngine) {
        mEngine->resetShape(side);
        mEngine->waitForShapeData();
    }
}

}   // namespace Curvex
