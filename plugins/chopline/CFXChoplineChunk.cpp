// Chopline effect chunk: the parameter chunk, the pattern settings block and the two float entries;
// and the conversion of stored parameter IDs.
#include "CFXChopline.h"

#include "ChunkBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Chopline {

using namespace Tarsis::ChunkBytes;
using libFX::CChopline;

namespace {

// Stored names and layout; saved projects and pattern files rely on them.
constexpr const char* kParametersEntry = "PP_DATA";
constexpr const char* kVersionEntry = "Version";
constexpr const char* kVersion = "1.5.0";
constexpr const char* kSettingsEntry = "QZ_SETTINGS";
constexpr const char* kShuffleEntry = "QZ_SHUFFLE";
constexpr const char* kOffsetEntry = "QZ_OFFSET";

// The settings block. Row 2 follows row 1 directly, wherever the stored tick count puts it.
constexpr char kBlockMagic[4] = {'Q', 'Z', 'A', 'T'};
constexpr long kTickCountAt = 4;
constexpr long kMixAt = 8;
constexpr long kContourAt = 12;
constexpr long kWidthAt = 16;
constexpr long kGateAt = 20;
constexpr long kDecayAt = 24;
constexpr long kModeAt = 28;
constexpr long kLengthAt = 32;
constexpr long kSpeedLabelAt = 36;
constexpr long kDelayLabelAt = 52;
constexpr long kFadeLabelAt = 68;
constexpr long kLabelSize = 16;   // at most 15 characters, zero-padded
constexpr long kRowsAt = 84;
constexpr long kTickSize = 24;
constexpr long kBlockSize = kRowsAt + 2 * CChopline::kMaxTicks * kTickSize;   // 6228
// Fields of a stored tick.
constexpr long kTickOnAt = 0;
constexpr long kTickLevelAt = 4;
constexpr long kTickSecondLevelAt = 8;
constexpr long kTickLinkAt = 12;
constexpr long kTickChainLevelAt = 16;

static_assert(kBlockSize == 6228);

// Bounds checks of a block of length bytes: offsets are 64-bit, so no stored count overflows them.
struct BlockReader
{
    const unsigned char* bytes;
    long length;

    bool fits(int64_t at, int64_t size) const { return at >= 0 && size >= 0 && at + size <= int64_t(length); }
    bool readFloat(int64_t at, float& value) const
    {
        if (!fits(at, 4)) {
            return false;
        }
        value = Tarsis::ChunkBytes::readFloat(bytes + at);
        return true;
    }
    bool readInt(int64_t at, int32_t& value) const
    {
        if (!fits(at, 4)) {
            return false;
        }
        value = readI32(bytes + at);
        return true;
    }
    // The label of at most 15 characters at at; false when the field does not fit.
    bool readLabel(int64_t at, char (&text)[kLabelSize]) const
    {
        std::memset(text, 0, sizeof(text));
        if (!fits(at, kLabelSize)) {
            return false;
        }
        std::memcpy(text, bytes + at, kLabelSize - 1);
        return true;
    }
};

void writeLabel(unsigned char* at, const char* label)
{
    std::memcpy(at, label, std::min<size_t>(std::strlen(label), size_t(kLabelSize - 1)));
}

// A float entry counts only when it holds four bytes of a finite number.
bool readStoredFloat(CSettingStore* store, const char* name, float& value)
{
    void* data = nullptr;
    long length = 0;
    store->getData(name, &data, length);
    if (!data || length < 4) {
        return false;
    }
    value = store->getFloat(name);
    return std::isfinite(value);
}

}   // namespace

const char* CFXChopline::CChoplineConverter::convertID(const char* storedID)
{
    const char* converted = CInserFXPPIDConverter::convertID(storedID);
    if (converted != nullptr && converted[0] == '#') {
        if (const char* underscore = std::strchr(converted, '_')) {
            return underscore + 1;
        }
    }
    return converted;
}

// Writing

void CFXChopline::writeSettingsBlock(unsigned char* block)
{
    const CChopline* engine = getChopline();
    std::memcpy(block, kBlockMagic, sizeof(kBlockMagic));
    writeU32(block + kTickCountAt, uint32_t(CChopline::kMaxTicks));
    writeFloat(block + kMixAt, engine->getMix());
    writeFloat(block + kContourAt, engine->getContour());
    writeFloat(block + kWidthAt, engine->getWidth());
    writeFloat(block + kGateAt, engine->getGateLength());
    writeFloat(block + kDecayAt, engine->getDecay());
    writeU32(block + kModeAt, uint32_t(engine->getMode()));
    writeU32(block + kLengthAt, uint32_t(engine->getPatternLength()));
    writeLabel(block + kSpeedLabelAt, libFX::gQZSpeedLabels[engine->getSpeedIndex()]);
    writeLabel(block + kDelayLabelAt, libFX::gQZDelayLables[engine->getDelayIndex()]);
    writeLabel(block + kFadeLabelAt, libFX::gQZFadeInOutLables[engine->getFadeIndex()]);
    for (int row = 0; row < CChopline::kRowCount; ++row) {
        for (int i = 0; i < CChopline::kMaxTicks; ++i) {
            const CChopline::TickValues tick = engine->getTick(row, i);
            unsigned char* at = block + kRowsAt + (row * CChopline::kMaxTicks + i) * kTickSize;
            at[kTickOnAt] = tick.on ? 1 : 0;
            writeFloat(at + kTickLevelAt, tick.level);
            writeFloat(at + kTickSecondLevelAt, tick.secondLevel);
            writeU32(at + kTickLinkAt, uint32_t(tick.link));
            writeFloat(at + kTickChainLevelAt, tick.chainLevel);
        }
    }
}

void CFXChopline::getDataChunk(char** out, long& length)
{
    mSettingStore.clearChunks();
    if (!mPatternSaving) {
        char* parameters = nullptr;
        const long parametersLength = mPropertyManager.getChunk(&parameters);
        if (parametersLength > 0) {
            mSettingStore.addData(kParametersEntry, parameters, parametersLength);
        }
    }
    mSettingStore.addString(kVersionEntry, kVersion);
    if (getChopline()) {
        if (auto* block =
                static_cast<unsigned char*>(mSettingStore.requestData(kSettingsEntry, int(kBlockSize)))) {
            writeSettingsBlock(block);
        }
        mSettingStore.addFloat(kShuffleEntry, getChopline()->getShuffle());
    }
    mSettingStore.addFloat(kOffsetEntry, mOffsetParameter ? mOffsetParameter->getCurrentValue() : 0.0f);
    mSettingStore.getSettings(out, length);
}

// Reading

void CFXChopline::setDataChunk(char* data, long length)
{
    applyChunk(data, length);
}

bool CFXChopline::applyChunk(char* data, long length)
{
    // A store of its own: reading the default pattern from inside a load must not pull the
    // entries from under the outer load.
    CSettingStore store;
    store.setSettings(data, length);
    if (store.getEntryCount() == 0) {
        return false;
    }
    // Any stored offset fits before Length narrows the range again.
    if (mOffsetParameter) {
        mOffsetParameter->setMin(gChoplineParams[kOffset].minimum);
        mOffsetParameter->setMax(gChoplineParams[kOffset].maximum);
        mOffsetParameter->setValueToDefault();
    }
    // During a preset load notifications stay on and parameters the chunk does not name keep
    // their values.
    if (!mPresetLoading) {
        mPropertyManager.beginSetProgram();
        mPropertyManager.setAllParamsToDefault();
    }
    void* parameters = nullptr;
    long parametersLength = 0;
    store.getData(kParametersEntry, &parameters, parametersLength);
    if (parameters && parametersLength > 0) {
        CChoplineConverter converter(mFirstSlot, mSecondSlot, mPresetLoading);
        mPropertyManager.setChunkWithConverter(static_cast<char*>(parameters),
                                               static_cast<unsigned long>(parametersLength), &converter);
    }
    setChoplinePreset(&store);
    mPropertyManager.endSetProgram();
    updateEditorDisplay();
    return true;
}

void CFXChopline::setChoplinePreset(CSettingStore* store)
{
    CChopline* engine = getChopline();
    if (!engine || !store) {
        return;
    }
    engine->clearPattern();
    void* block = nullptr;
    long blockLength = 0;
    store->getData(kSettingsEntry, &block, blockLength);
    if (!block || blockLength <= 0) {
        loadDefaultSettings();
    } else {
        float value = 0.0f;
        if (readStoredFloat(store, kShuffleEntry, value)) {
            setParameterValue(kShuffle, value);
        }
        if (readStoredFloat(store, kOffsetEntry, value)) {
            setParameterValue(kOffset, value);
        }
        readSettingsBlock(static_cast<const unsigned char*>(block), blockLength);
    }
    engine->notifyPatternChanged();
    engine->precalculateProcessData();
}

void CFXChopline::readSettingsBlock(const unsigned char* bytes, long length)
{
    CChopline* engine = getChopline();
    const BlockReader block{bytes, length};
    // Neither the magic nor the version is checked: every field is found by its place.
    char label[kLabelSize];
    const bool hasSpeed = block.readLabel(kSpeedLabelAt, label);
    const int speedIndex = CChopline::getSpeedIndexFromString(label);
    // The delay and fade labels are read and not used: their stages are always off.
    block.readLabel(kDelayLabelAt, label);
    block.readLabel(kFadeLabelAt, label);

    // A damaged number counts as missing: the parameter keeps its value.
    const struct
    {
        int row;
        long at;
    } floats[] = {
        {kMix, kMixAt}, {kContour, kContourAt}, {kWidth, kWidthAt}, {kGate, kGateAt}, {kDecay, kDecayAt}};
    for (const auto& field : floats) {
        float value = 0.0f;
        if (block.readFloat(field.at, value) && std::isfinite(value)) {
            setParameterValue(field.row, value);
        }
    }
    int32_t number = 0;
    if (block.readInt(kModeAt, number)) {
        setParameterValue(kMode, float(number));
    }
    if (block.readInt(kLengthAt, number)) {
        setParameterValue(kLength, float(number));
    }
    if (hasSpeed) {
        setParameterValue(kSpeed, float(speedIndex));
    }
    // The pattern is mirrored by the mode just read, also while the parameters are silent.
    if (const Tarsis::ParameterProperty* mode = getParameterProperty(kMode)) {
        engine->setMode(int(mode->getCurrentValue()));
    }

    int32_t storedCount = 0;
    if (!block.readInt(kTickCountAt, storedCount) || storedCount <= 0) {
        return;
    }
    const int count = std::min<int32_t>(storedCount, CChopline::kMaxTicks);
    for (int row = 0; row < CChopline::kRowCount; ++row) {
        const int64_t rowAt = kRowsAt + int64_t(row) * kTickSize * int64_t(storedCount);
        for (int i = 0; i < count; ++i) {
            const int64_t at = rowAt + int64_t(i) * kTickSize;
            // Fields outside the block keep the cleared value.
            CChopline::TickValues tick;
            if (block.fits(at + kTickOnAt, 1)) {
                tick.on = static_cast<signed char>(bytes[at + kTickOnAt]) > 0;
            }
            block.readFloat(at + kTickLevelAt, tick.level);
            block.readFloat(at + kTickSecondLevelAt, tick.secondLevel);
            block.readInt(at + kTickLinkAt, tick.link);
            block.readFloat(at + kTickChainLevelAt, tick.chainLevel);
            engine->setTick(row, i, tick);
        }
    }
}

}   // namespace Chopline
