// Holdwane effect chunk: parameters, the sequencer pattern, the six envelopes with their step
// values, the record length and the editor's tab in one settings blob; and the conversion of
// stored parameter IDs.
#include "CFXHoldwane.h"

#include "CFXHoldwaneEditor.h"
#include "ChunkBytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Holdwane {

namespace {

using namespace Tarsis::ChunkBytes;

// Stored names and layouts; saved projects and presets rely on them.
constexpr const char* kParametersEntry = "PP_DATA";
constexpr const char* kSequencerEntry = "StepSequencer";
constexpr const char* gEnvelope_id[kEnvelopeCount] = {"SpeedEnvelope", "PitchEnvelope", "Misc1Envelope",
                                                      "Misc2Envelope", "Misc3Envelope", "Misc4Envelope"};
constexpr const char* gBufferSizeChunk = "RecordSize";
constexpr const char* kActiveTabEntry = "ActiveTab";
constexpr int kSequencerEntrySize = 4 + kSequencerSteps;
constexpr int kStoredStepValues = 32;
constexpr int kStepValuesOffset = 4;
constexpr int kStartLevelOffset = 136;
constexpr int kPointCountOffset = 140;
constexpr int kEnvelopeHeaderSize = 144;
constexpr int kPointSize = 32;
constexpr int kFreezeBit = 1;
constexpr int kResetBit = 2;

void writeDouble(unsigned char* at, double value)
{
    std::memcpy(at, &value, sizeof value);
}

double readDouble(const unsigned char* at)
{
    double value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

}   // namespace

const char* CFXHoldwane::CFXHoldwaneConverter::convertID(const char* storedID)
{
    const char* converted = CInserFXPPIDConverter::convertID(storedID);
    if (converted == nullptr || std::strstr(converted, "Speed ") == nullptr || std::strlen(converted) < 5) {
        return converted;
    }
    // Earlier versions named the first envelope "Speed …": "Time" replaces the first five characters.
    std::snprintf(mConverted, sizeof(mConverted), "Time%s", converted + 5);
    return mConverted;
}

// Writing

void CFXHoldwane::writeEnvelope(int i)
{
    libFX::libFXPingPongEnvelope* envelope = mEngine->getEnvelope(i);
    libFX::StepEnvelope* steps = mEngine->getStepEnvelope(i);
    const int count = envelope->getNumPoints();
    auto* entry = static_cast<unsigned char*>(
        mSettingStore.requestData(gEnvelope_id[i], kEnvelopeHeaderSize + kPointSize * count));
    if (entry == nullptr) {
        return;
    }
    writeU32(entry + kPointCountOffset, static_cast<uint32_t>(count));
    writeFloat(entry + kStartLevelOffset, envelope->getStartLevel());
    for (int k = 0; k < count; ++k) {
        const DSP::CNPointEnvelope::ENV_POINT* point = envelope->getPoint(k);
        unsigned char* at = entry + kEnvelopeHeaderSize + kPointSize * k;
        if (point != nullptr) {
            writeDouble(at + 8, point->timeMs);
            writeFloat(at + 16, point->level);
            writeFloat(at + 20, point->curve);
            writeU32(at + 24, static_cast<uint32_t>(point->flags));
        }
    }
    writeU32(entry, kStoredStepValues);
    for (int s = 0; s < kStoredStepValues; ++s) {
        writeFloat(entry + kStepValuesOffset + 4 * s, steps->getStepValue(s));
    }
}

void CFXHoldwane::getDataChunk(char** out, long& length)
{
    mSettingStore.clearChunks();
    char* parameters = nullptr;
    const long parametersLength = mPropertyManager.getChunk(&parameters);
    if (parametersLength > 0) {
        mSettingStore.addData(kParametersEntry, parameters, parametersLength);
    }
    if (auto* pattern =
            static_cast<unsigned char*>(mSettingStore.requestData(kSequencerEntry, kSequencerEntrySize))) {
        writeU32(pattern, kSequencerSteps);
        for (int s = 0; s < kSequencerSteps; ++s) {
            pattern[4 + s] =
                static_cast<unsigned char>((mSequencer.freezeSteps[s].load() != 0 ? kFreezeBit : 0) +
                                           (mSequencer.resetSteps[s].load() != 0 ? kResetBit : 0));
        }
    }
    for (int i = 0; i < kEnvelopeCount; ++i) {
        writeEnvelope(i);
    }
    mSettingStore.addInt32(gBufferSizeChunk, mRecordSizeIndex.load());
    // The editor's tab; while there is no editor, the one kept from the last chunk.
    if (CFXHoldwaneEditor* editor = getHoldwaneEditor()) {
        editor->getEditorSettings(&mSettingStore);
    } else if (mStoredActiveTab >= 0) {
        mSettingStore.addInt32(kActiveTabEntry, mStoredActiveTab);
    }
    mSettingStore.getSettings(out, length);
}

// Reading

void CFXHoldwane::readSequencer(const unsigned char* data, long length)
{
    // Counts reach no further than the entry's bytes.
    const long stored = length >= 4 ? std::min<long>(length - 4, kSequencerSteps) : 0;
    const long count = length >= 4 ? std::clamp<long>(readI32(data), 0, stored) : 0;
    for (int s = 0; s < kSequencerSteps; ++s) {
        const int bits = s < count ? data[4 + s] : 0;
        mSequencer.freezeSteps[s] = bits & kFreezeBit;
        mSequencer.resetSteps[s] = bits & kResetBit;
    }
}

void CFXHoldwane::readEnvelope(int i, const unsigned char* data, long length)
{
    if (length < kEnvelopeHeaderSize) {
        return;   // not even the fixed part: as if absent
    }
    libFX::libFXPingPongEnvelope* envelope = mEngine->getEnvelope(i);
    libFX::StepEnvelope* steps = mEngine->getStepEnvelope(i);
    const long held = (length - kEnvelopeHeaderSize) / kPointSize;
    const long count = std::clamp<long>(readI32(data + kPointCountOffset), 0, held);
    const float startLevel = readFloat(data + kStartLevelOffset);

    // The audio thread keeps the previous table until the new points are complete.
    envelope->setUpdateState(false);
    envelope->clearPoints();
    envelope->setStartLevel(std::isfinite(startLevel) ? startLevel : 0.0f, true);
    int added = 0;
    for (long k = 0; k < count; ++k) {
        const unsigned char* at = data + kEnvelopeHeaderSize + kPointSize * k;
        DSP::CNPointEnvelope::ENV_POINT point{0, readDouble(at + 8), readFloat(at + 16), readFloat(at + 20),
                                              readI32(at + 24)};
        // A damaged point would put NaN into the envelope table and from there into the audio.
        if (!std::isfinite(point.timeMs) || !std::isfinite(point.level) || !std::isfinite(point.curve)) {
            continue;
        }
        envelope->addPoint(added++, point);
    }
    envelope->setUpdateState(true);

    const int values = std::clamp(readI32(data), 0, kStoredStepValues);
    for (int s = 0; s < static_cast<int>(steps->getCapacity()); ++s) {
        const float value = s < values ? readFloat(data + kStepValuesOffset + 4 * s) : 0.0f;
        steps->setStepValue(s, std::isfinite(value) ? value : 0.0f);
    }
}

void CFXHoldwane::setDataChunk(char* data, long length)
{
    if (data == nullptr || length <= 0) {
        return;
    }
    // The caller may hand back the blob of our own last getDataChunk, which the store frees first.
    std::vector<char> blob(data, data + length);
    mSettingStore.clearChunks();
    const bool whole = mSettingStore.setSettings(blob.data(), length);

    void* parameters = nullptr;
    long parametersLength = 0;
    mSettingStore.getData(kParametersEntry, &parameters, parametersLength);
    // A blob that does not unpack, or whose parameter entry cannot be read, would otherwise reset
    // every parameter to its default: such a chunk changes nothing.
    if (!whole || mSettingStore.getEntryCount() == 0 ||
        (parameters != nullptr &&
         !isParameterChunkReadable(static_cast<char*>(parameters), parametersLength))) {
        return;
    }

    void* entry = nullptr;
    long entryLength = 0;
    mSettingStore.getData(kSequencerEntry, &entry, entryLength);
    if (entry != nullptr && entryLength > 0) {
        readSequencer(static_cast<const unsigned char*>(entry), entryLength);
    }
    for (int i = 0; i < kEnvelopeCount; ++i) {
        mSettingStore.getData(gEnvelope_id[i], &entry, entryLength);
        if (entry != nullptr) {
            readEnvelope(i, static_cast<const unsigned char*>(entry), entryLength);
        }
    }

    const bool presetLoading = isPresetLoading();
    if (!presetLoading) {
        // A project restores its record length and the editor's tab; a preset keeps both.
        mSettingStore.getData(gBufferSizeChunk, &entry, entryLength);
        if (entry != nullptr && entryLength >= 4) {
            const int index = readI32(static_cast<const unsigned char*>(entry));
            if (index >= 0 && index < kRecordSizeCount && index != mRecordSizeIndex.load()) {
                if (mConstructing) {
                    mRecordSizeIndex = index;
                } else {
                    setRecordBufferSize(index);
                }
            }
        }
        mSettingStore.getData(kActiveTabEntry, &entry, entryLength);
        if (entry != nullptr && entryLength >= 4) {
            mStoredActiveTab = readI32(static_cast<const unsigned char*>(entry));
            if (CFXHoldwaneEditor* editor = getHoldwaneEditor()) {
                editor->setEditorSettings(&mSettingStore);
            }
        }
        mPropertyManager.beginSetProgram();
        mPropertyManager.setAllParamsToDefault();
    }
    if (parameters != nullptr) {
        CFXHoldwaneConverter converter(0, 0, presetLoading);
        mPropertyManager.setChunkWithConverter(static_cast<char*>(parameters),
                                               static_cast<unsigned long>(parametersLength), &converter);
    }
    mPropertyManager.endSetProgram();
    // An existing editor redraws; none is made here.
    if (CFXHoldwaneEditor* editor = getHoldwaneEditor()) {
        editor->postDirty();
    }
}

}   // namespace Holdwane
