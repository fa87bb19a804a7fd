// The Curvex effect chunk: parameters and both transfer curves in one settings blob.
#include "CFXCurvex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Curvex {

namespace {

// Stored names and layouts; saved projects and presets rely on them.
constexpr const char* kParametersEntry = "PP_DATA";
constexpr const char* kCurveEntries[2] = {"EnvPos", "EnvNeg"};
// Older chunks: an 8-byte header without the start level.
constexpr const char* kOldCurveEntries[2] = {"EnvelopePositive", "EnvelopeNegative"};
constexpr int kCurveHeaderSize = 16;
constexpr int kOldCurveHeaderSize = 8;
constexpr int kCurveRecordSize = 32;

template <typename T> void put(unsigned char* at, T value)
{
    std::memcpy(at, &value, sizeof(T));
}

template <typename T> T get(const unsigned char* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

}   // namespace

void CFXCurvex::writeCurve(int side, const char* name)
{
    CFixedTimeNPoint* envelope = getEnvelope(side);
    if (!envelope) {
        return;
    }
    DSP::CNPointEnvelope::CLockedPoints locked(*envelope);
    const int count = envelope->getNumPoints();
    auto* entry = static_cast<unsigned char*>(
        mSettingStore.requestData(name, kCurveHeaderSize + kCurveRecordSize * count));
    if (!entry) {
        return;
    }
    put<float>(entry, envelope->getStartLevel());
    put<int32_t>(entry + 4, count);
    put<int32_t>(entry + 8, kCurveRecordSize);
    for (int k = 0; k < count; ++k) {
        unsigned char* at = entry + kCurveHeaderSize + kCurveRecordSize * k;
        if (const DSP::CNPointEnvelope::ENV_POINT* point = locked.getPoint(k)) {
            put<double>(at + 8, point->timeMs);
            put<float>(at + 16, point->level);
            put<float>(at + 20, point->curve);
            put<int32_t>(at + 24, point->flags);
        }
    }
}

void CFXCurvex::getDataChunk(char** out, long& length)
{
    mSettingStore.clearChunks();
    char* parameters = nullptr;
    const long parametersLength = mPropertyManager.getChunk(&parameters);
    if (parametersLength > 0) {
        mSettingStore.addData(kParametersEntry, parameters, parametersLength);
    }
    writeCurve(0, kCurveEntries[0]);
    writeCurve(1, kCurveEntries[1]);
    mSettingStore.getSettings(out, length);
}

void CFXCurvex::readCurve(int side, const unsigned char* entry, long length, bool withStartLevel)
{
    CFixedTimeNPoint* envelope = getEnvelope(side);
    const int headerSize = withStartLevel ? kCurveHeaderSize : kOldCurveHeaderSize;
    const int countAt = withStartLevel ? 4 : 0;
    // A curve entry of another record size (or too short for its header) leaves the curve as it was.
    if (!envelope || !entry || length < headerSize || get<int32_t>(entry + countAt + 4) != kCurveRecordSize) {
        return;
    }
    const float stored = withStartLevel ? get<float>(entry) : 0.0f;
    // Only the records the entry really holds.
    const long held = (length - headerSize) / kCurveRecordSize;
    const long count = std::clamp<long>(get<int32_t>(entry + countAt), 0, held);
    envelope->clearPoints();
    envelope->setStartLevel(std::isfinite(stored) ? stored : 0.0f, true);
    for (long k = 0; k < count; ++k) {
        const unsigned char* at = entry + headerSize + kCurveRecordSize * k;
        const DSP::CNPointEnvelope::ENV_POINT point{0, get<double>(at + 8), get<float>(at + 16),
                                                    get<float>(at + 20), get<int32_t>(at + 24)};
        // A damaged record would put NaN into the curve and from there into the tables.
        if (!std::isfinite(point.timeMs) || !std::isfinite(point.level) || !std::isfinite(point.curve)) {
            continue;
        }
        envelope->addPoint(-1, point);
    }
    envelope->updatePoints();
}

void CFXCurvex::setDataChunk(char* data, long length)
{
    char* parameters = nullptr;
    long parametersLength = 0;
    // A blob without entries, or whose parameter entry cannot be read, changes nothing.
    if (!readEffectChunk(mSettingStore, data, length, &parameters, parametersLength)) {
        return;
    }
    mLoading = true;
    mPropertyManager.beginSetProgram();
    const bool presetLoading = isPresetLoading();
    // A host restore sets what the chunk lacks to its default; a preset leaves it as it is.
    if (!presetLoading) {
        mPropertyManager.setAllParamsToDefault();
    }
    if (parameters) {
        CCurvexIDConverter converter(0, 0, presetLoading);
        mPropertyManager.setChunkWithConverter(parameters, static_cast<unsigned long>(parametersLength),
                                               &converter);
    }

    bool newStyle = false;
    for (int side = 0; side < 2; ++side) {
        void* entry = nullptr;
        long entryLength = 0;
        mSettingStore.getData(kCurveEntries[side], &entry, entryLength);
        if (entry) {
            newStyle = true;
            readCurve(side, static_cast<const unsigned char*>(entry), entryLength, true);
        }
    }
    // The older entries count only in chunks that carry neither of the newer ones.
    if (!newStyle) {
        for (int side = 0; side < 2; ++side) {
            void* entry = nullptr;
            long entryLength = 0;
            mSettingStore.getData(kOldCurveEntries[side], &entry, entryLength);
            readCurve(side, static_cast<const unsigned char*>(entry), entryLength, false);
        }
    }
    mPropertyManager.endSetProgram();
    mLoading = false;
    if (mEngine) {
        mEngine->updateShapeData();
        mEngine->waitForShapeData();
    }
    tellEditorLoadDone();
}

}   // namespace Curvex
