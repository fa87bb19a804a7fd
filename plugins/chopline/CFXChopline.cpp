// Chopline effect: construction, parameters into the engine, Offset's range and the default
// pattern. The effect chunk is in CFXChoplineChunk.cpp.
#include "CFXChopline.h"

#include "CFXChoplineEditor.h"
#include "CFileDataStream.h"
#include "ContentLocation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace Chopline {

namespace {

// Default pattern files larger than this are not pattern files: nothing is allocated for them.
constexpr long long kMaxPatternFileBytes = 1 << 20;
constexpr char kStoredIdentifier[] = "ID_STORED_";
// sizeof counts the terminating zero, which is not part of the comparison: 10 characters remain.
constexpr size_t kStoredIdentifierLength = sizeof(kStoredIdentifier) - 1;
constexpr const char* kPatternExtension = ".qzPreset";
// The built-in pattern: every second tick of the first sixteen.
constexpr int kFallbackTicks = 16;

// Truncates toward zero after a push of 0.02 away from it, so a value a little short of a whole
// tick still counts: 2.99 gives 3, -2.99 gives -3, but 2.5 gives 2.
int wholeTicks(float value)
{
    return int(value < 0.0f ? value - 0.02f : value + 0.02f);
}

}   // namespace

CFXChopline::CFXChopline()
{
    // Must exist before the loop: AddListener with true calls parameterChanged at once, which
    // passes the value to the engine.
    mEngine = new libFX::libFXChopline();
    for (int row = 0; row < kNumParams; ++row) {
        Tarsis::ParameterProperty* parameter = mPropertyManager.CreateProperty(&gChoplineParams[row]);
        // Each initial value reaches the engine at once; Offset does not exist yet for Length's.
        parameter->AddListener(this, true);
        if (row == kSpeed) {
            parameter->mValueRenderer = libFX::CChopline::renderQZSpeed;
        } else if (row == kMode) {
            parameter->mValueRenderer = libFX::CChopline::renderQZMode;
        } else if (row == kLength) {
            mLengthParameter = parameter;
        } else if (row == kOffset) {
            mOffsetParameter = parameter;
        }
    }
    // The first tie that takes effect: the calls made from parameterChanged during the loop
    // returned early because the two pointers were not both stored yet.
    tieOffsetToLength();
    attachParameterToSlot(0, 0);
    loadDefaultSettings();
}

CFXChopline::~CFXChopline()
{
    // The exchange empties mEditor in the same step that reads it, so code that looks there
    // afterwards finds null and skips the editor.
    if (CFXChoplineEditor* editor = mEditor.exchange(nullptr)) {
        editor->forget();
    }
    // The parameters outlive the engine (they belong to the base): never notify into it again.
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        mPropertyManager.getProperty(i)->ForgetListener(this);
    }
    delete mEngine;
    mEngine = nullptr;
}

void CFXChopline::process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames)
{
    if (frames <= 0) {
        return;
    }
    if (mEngine) {
        // The engine counts frames in int, while long can be 64 bits wide, so the count is capped
        // at 2^30 before it is narrowed.
        mEngine->process(in, out, int(std::min<long>(frames, 1L << 30)), time);
    } else {
        for (int c = 0; c < 2; ++c) {
            // Without an engine the input passes through. Processing in place needs no copy, and
            // memmove allows for buffers that partly overlap.
            if (in[c] != out[c]) {
                std::memmove(out[c], in[c], sizeof(float) * size_t(frames));
            }
        }
    }
    // Acquire pairs with the release store in getEditor: a thread that sees the pointer also sees
    // the finished editor behind it.
    CFXChoplineEditor* editor = mEditor.load(std::memory_order_acquire);
    if (editor && editor->isEditorOpen()) {
        editor->notifyProcessedSamples(frames);
    }
}

Meruv::CFXGenericEditor* CFXChopline::getEditor()
{
    // Creates the editor on the first call and returns the same one afterwards. The test and the
    // store are separate steps, so calls must not run concurrently.
    if (!mEditor.load()) {
        mEditor.store(new CFXChoplineEditor(this), std::memory_order_release);
    }
    return mEditor.load();
}

void CFXChopline::updateEditorDisplay()
{
    if (CFXChoplineEditor* editor = mEditor.load()) {
        editor->updateDisplay();
        editor->postDirty();
    }
}

void CFXChopline::setSampleRate(float rate)
{
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    CInsertFX::setSampleRate(rate);
    mTailLength = 1;
    if (mEngine) {
        mEngine->setSampleRate(rate);
    }
}

void CFXChopline::setTempo(float bpm)
{
    if (!(bpm > 0.0f) || !std::isfinite(bpm)) {
        return;
    }
    CInsertFX::setTempo(bpm);
    if (mEngine) {
        mEngine->setTempo(bpm);
    }
}

void CFXChopline::reset()
{
    if (mEngine) {
        mEngine->reset();
    }
}

long CFXChopline::getDesiredBlockSize() const
{
    // One millisecond of samples, 44 at 44100 Hz, and at least 1 for rates below 1000 Hz.
    return std::max(1L, long(getSampleRate() * 0.001f));
}

Tarsis::ParameterProperty* CFXChopline::getParameterProperty(int numericID)
{
    return mPropertyManager.getPropertyByID(numericID);
}

float* CFXChopline::getModValuePRT(int row)
{
    return row >= 0 && row < kNumParams ? &mModulation[row] : nullptr;
}

const Tarsis::ParameterPropertySetup* CFXChopline::getPPSetup(int row)
{
    return row >= 0 && row < kNumParams ? &gChoplineParams[row] : nullptr;
}

// Runs for every value change, including the ones tieOffsetToLength sets off. The numeric ID
// doubles as the row, so it is checked before it indexes mModulation.
void CFXChopline::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    const int64_t row = parameter->getNumericID();
    if (row < 0 || row >= kNumParams) {
        return;
    }
    if (mEngine) {
        // The engine receives the value with modulation applied. The tie below reads the
        // unmodulated Length, so modulating Length does not move Offset's range.
        mEngine->setParameter(int(row), parameter->getCurrentValueModified(mModulation[row]));
    }
    if (row == kLength) {
        // This sets Offset, which comes back here with Offset's own row, so the nesting ends after
        // one level.
        tieOffsetToLength();
    }
}

void CFXChopline::tieOffsetToLength()
{
    if (!mOffsetParameter || !mLengthParameter) {
        return;
    }
    // Both values are read before the range is touched, so the offset written back is the one in
    // force before the change.
    const float length = mLengthParameter->getCurrentValue();
    const float offset = mOffsetParameter->getCurrentValue();
    // Half the length each way, cut toward zero to whole ticks: length 32 gives -16..16, length 15
    // gives -7..7.
    const float lowest = std::trunc(-0.5f * length);
    const float highest = std::trunc(0.5f * length);
    // Has to be worked out before setMin and setMax overwrite the old limits; the host is told
    // only when a limit really moved.
    const bool rangeChanged = mOffsetParameter->getMin() != lowest || mOffsetParameter->getMax() != highest;
    mOffsetParameter->setMin(lowest);
    mOffsetParameter->setMax(highest);
    // Every listener (the engine through this effect, host mirrors, controls) hears the value in
    // the new range; while a program loads, Offset's own turn at the end carries it.
    mOffsetParameter->setValue(float(wholeTicks(offset)));
    if (rangeChanged) {
        if (IInsertFXHostCallback* host = getHostCallback()) {
            host->onParameterInfoChanged(mOffsetParameter->getID());
        }
    }
}

void CFXChopline::setParameterValue(int row, float value)
{
    if (Tarsis::ParameterProperty* parameter = getParameterProperty(row)) {
        parameter->setValue(value);
    }
}

// Default pattern

void CFXChopline::loadDefaultSettings()
{
    // When the stored default is absent or refused, the fallback resets the parameters and both
    // rows, so nothing of a partly applied chunk in them remains.
    if (!loadDefaultPatternFile()) {
        loadFallbackPattern();
    }
    updateEditorDisplay();
}

bool CFXChopline::loadDefaultPatternFile()
{
    // A default file without a settings block asks for the default again: the fallback answers.
    if (mLoadingDefault) {
        return false;
    }
    const char* root = getContentLocationRoot(getEffectName());
    if (!root || !*root) {
        return false;
    }
    const std::string path = std::string(root) + "/" + getDefaultPresetName() + kPatternExtension;
    Core::CFileDataStream file;
    if (!file.openRead(path.c_str())) {
        return false;
    }
    const long long size = file.sizeOfStream();
    // The lower bound leaves room for the identifier; the upper one limits the allocation and
    // makes the later narrowing to int and long lossless.
    if (size < static_cast<long long>(kStoredIdentifierLength) || size > kMaxPatternFileBytes) {
        return false;
    }
    std::vector<char> bytes(size_t(size), 0);
    const int got = file.read(bytes.data(), int(size));
    file.close();
    // Compared as int, so a negative result from read counts as too short instead of wrapping to a
    // large unsigned number.
    if (got < int(kStoredIdentifierLength) ||
        std::memcmp(bytes.data(), kStoredIdentifier, kStoredIdentifierLength) != 0) {
        return false;
    }
    // Set only around applyChunk, so a nested request for the default takes the fallback, while
    // later requests read the stored pattern again.
    mLoadingDefault = true;
    const bool applied = applyChunk(bytes.data(), long(size));
    mLoadingDefault = false;
    return applied;
}

void CFXChopline::loadFallbackPattern()
{
    // The reset is bracketed as a program load, and it happens even when there is no engine to
    // take a pattern.
    mPropertyManager.beginSetProgram();
    mPropertyManager.setAllParamsToDefault();
    mPropertyManager.endSetProgram();
    libFX::CChopline* engine = getChopline();
    if (!engine) {
        return;
    }
    engine->clearPattern();
    for (int i = 0; i < libFX::CChopline::kMaxTicks; ++i) {
        libFX::CChopline::TickValues tick;
        // Ticks 0, 2, 4 up to 14 are on, eight in all; the odd ones and everything from 16 to 127
        // are off. Levels and link keep the defaults of TickValues.
        tick.on = i < kFallbackTicks && i % 2 == 0;
        engine->setTick(0, i, tick);
    }
    // The loop wrote row 0 only, and clearPattern left row 1 fully on; in mono mode this call
    // copies the pattern across.
    engine->notifyPatternChanged();
}

}   // namespace Chopline
