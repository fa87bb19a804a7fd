// Vocorra effect chunk: parameters, both envelope records and the editor's page in one settings
// blob; and the conversion of stored parameter IDs.
#include "CFXVocorra.h"

#include "CFXVocorraEditor.h"

#include "ChunkBytes.h"

#include <algorithm>
#include <cmath>

namespace Vocorra {

using namespace Tarsis::ChunkBytes;

namespace {

// Stored names and layouts; saved projects and presets rely on them.
constexpr const char* kEnvelopeEntries[CFXVocorra::kNumEnvelopes] = {"Envelope1", "Envelope2"};
constexpr const char* kActiveDisplayEntry = "ACTIVE_DISPLAY";

// Envelope record: a 24-byte header {int32 point count, int32 point size (32), int32 length in
// quarter notes, float tempo when written, float start level, 0}, then per point {8 bytes 0,
// float64 duration in ms, float level, float curve, int32 flags, 4 bytes 0}.
constexpr long kHeaderSize = 24;
constexpr long kPointSize = 32;

}   // namespace

// A record found in the store that passed its header checks.
struct CFXVocorra::EnvelopeRecord
{
    const unsigned char* bytes = nullptr;
    long pointCount = 0;   // the points the entry really holds, at most the stored count
    int quarterNotes = 0;
    float tempo = 0.0f;
    float startLevel = 0.0f;
};

const char* CFXVocorra::CVocorraConverter::convertID(const char* storedID)
{
    return withoutSlotPrefix(CInserFXPPIDConverter::convertID(storedID));
}

// Writing

void CFXVocorra::writeEnvelope(int e)
{
    DSP::CNPointEnvelope& envelope = mEnvelopes[e];
    // The point count changes only on this thread; the lock keeps out setTempo's rescaling.
    const int count = envelope.getNumPoints();
    auto* entry = static_cast<unsigned char*>(
        mSettingStore.requestData(kEnvelopeEntries[e], int(kHeaderSize + kPointSize * count)));
    if (!entry) {
        return;
    }
    DSP::CNPointEnvelope::CLockedPoints points(envelope);
    writeU32(entry, uint32_t(count));
    writeU32(entry + 4, uint32_t(kPointSize));
    writeU32(entry + 8, uint32_t(getLengthTableInfo(mLengthIndex[e]).quarterNotes));
    writeFloat(entry + 12, getTempo());
    writeFloat(entry + 16, envelope.getStartLevel());
    for (int k = 0; k < count; ++k) {
        if (const DSP::CNPointEnvelope::ENV_POINT* point = points.getPoint(k)) {
            unsigned char* at = entry + kHeaderSize + kPointSize * k;
            writeDouble(at + 8, point->timeMs);
            writeFloat(at + 16, point->level);
            writeFloat(at + 20, point->curve);
            writeU32(at + 24, uint32_t(point->flags));
        }
    }
}

void CFXVocorra::getDataChunk(char** out, long& length)
{
    startEffectChunk(mSettingStore);
    for (int e = 0; e < kNumEnvelopes; ++e) {
        writeEnvelope(e);
    }
    // Kept for the editor and written back whether or not one exists.
    mSettingStore.addInt32(kActiveDisplayEntry, mActiveDisplay);
    mSettingStore.getSettings(out, length);
}

// Reading

bool CFXVocorra::findEnvelopeRecord(int e, EnvelopeRecord& record)
{
    void* entry = nullptr;
    long length = 0;
    mSettingStore.getData(kEnvelopeEntries[e], &entry, length);
    const auto* bytes = static_cast<const unsigned char*>(entry);
    if (!bytes || length < kHeaderSize || readI32(bytes + 4) != kPointSize) {
        return false;
    }
    record.bytes = bytes;
    record.pointCount = std::clamp<long>(readI32(bytes), 0, (length - kHeaderSize) / kPointSize);
    record.quarterNotes = readI32(bytes + 8);
    record.tempo = readFloat(bytes + 12);
    record.startLevel = readFloat(bytes + 16);
    return true;
}

void CFXVocorra::readEnvelope(int e, const EnvelopeRecord& record)
{
    DSP::CNPointEnvelope& envelope = mEnvelopes[e];
    envelope.clearPoints();
    for (long k = 0; k < record.pointCount; ++k) {
        const unsigned char* at = record.bytes + kHeaderSize + kPointSize * k;
        const DSP::CNPointEnvelope::ENV_POINT point{0, readDouble(at + 8), readFloat(at + 16),
                                                    readFloat(at + 20), readI32(at + 24)};
        // A damaged point would carry NaN through the envelope into the modulation.
        if (!std::isfinite(point.timeMs) || !std::isfinite(point.level) || !std::isfinite(point.curve)) {
            continue;
        }
        envelope.addPoint(-1, point);
    }
    // Levels outside the envelope's range would drive the modulation past its ends.
    const float startLevel = std::isfinite(record.startLevel) ? record.startLevel : 0.0f;
    envelope.setStartLevel(std::clamp(startLevel, envelope.getLevelMin(), envelope.getLevelMax()), true);
    // The musical length stays when the tempo differs from the one the record was written at; a
    // record without a usable tempo keeps its durations.
    if (std::isfinite(record.tempo) && record.tempo > 0.0f) {
        envelope.scaleTimesByTempo(getTempo(), record.tempo);
    }
    envelope.reset(0.0);
}

void CFXVocorra::setDataChunk(char* data, long length)
{
    char* parameters = nullptr;
    long parametersLength = 0;
    if (!readEffectChunk(mSettingStore, data, length, &parameters, parametersLength)) {
        return;
    }
    const bool presetLoading = isPresetLoading();
    if (!presetLoading) {
        mPropertyManager.beginSetProgram();
        mPropertyManager.setAllParamsToDefault();
    }

    // The lengths come first: Time Offset's stored value must find the range they give it.
    EnvelopeRecord records[kNumEnvelopes];
    bool found[kNumEnvelopes] = {};
    for (int e = 0; e < kNumEnvelopes; ++e) {
        found[e] = findEnvelopeRecord(e, records[e]);
        if (found[e]) {
            for (int index = 0; index < kNumLengths; ++index) {
                if (getLengthTableInfo(index).quarterNotes == records[e].quarterNotes) {
                    mLengthIndex[e] = index;
                    break;
                }
            }
        }
    }
    updateTimeOffsetRange();

    if (parameters) {
        CVocorraConverter converter(0, 0, presetLoading);
        mPropertyManager.setChunkWithConverter(parameters, static_cast<unsigned long>(parametersLength),
                                               &converter);
    }
    for (int e = 0; e < kNumEnvelopes; ++e) {
        if (found[e]) {
            readEnvelope(e, records[e]);
        }
    }
    mActiveDisplay = mSettingStore.getInt32(kActiveDisplayEntry);
    mPropertyManager.endSetProgram();
    mSettingStore.clearChunks();
    if (CFXVocorraEditor* editor = mEditor.load()) {
        editor->presetLoadDone();
    }
}

}   // namespace Vocorra
