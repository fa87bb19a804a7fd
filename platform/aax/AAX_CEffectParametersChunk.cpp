// AAX_CEffectParameters: its own chunk of parameter values.
#include "AAX_CEffectParameters.h"

#include "AAX_SPlugInChunk.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

// Stamped into fVersion by GetChunk. It belongs to the byte layout that makeParameterChunk writes
// and readParameterChunk takes apart; those two must change together.
constexpr int32_t kParameterChunkVersion = 1;
constexpr const char* kParameterChunkName = "Parameters";

template <typename T> void append(std::vector<char>& out, const T& value)
{
    // Copies the value's bytes as they lie in memory, without padding between values, so T must be
    // trivially copyable.
    const char* bytes = reinterpret_cast<const char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

// Reads the entries of a chunk; false (and nothing in out) when any length runs past the data.
bool readParameterChunk(const char* data, size_t size, std::vector<std::pair<std::string, double>>& out)
{
    size_t position = 0;
    auto read = [&](void* value, size_t bytes) {
        // Position never exceeds size, so the subtraction cannot wrap, whereas position + bytes
        // might. With size 10 and position 4, a read of 8 is refused because only 6 bytes remain.
        if (bytes > size - position) {
            return false;
        }
        // Values after an ID of odd length are unaligned, so they are copied rather than read
        // through a cast pointer.
        std::memcpy(value, data + position, bytes);
        position += bytes;
        return true;
    };
    uint32_t count = 0;
    if (!read(&count, sizeof count)) {
        return false;
    }
    std::vector<std::pair<std::string, double>> entries;
    // No memory is reserved from count, which comes from the data: a count too large for the chunk
    // simply fails at the first read past the end.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t idLength = 0;
        if (!read(&idLength, sizeof idLength) || idLength > size - position) {
            return false;
        }
        std::string id(data + position, idLength);
        position += idLength;
        double value = 0.0;
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well.
        if (!read(&value, sizeof value) || !(value >= 0.0 && value <= 1.0)) {
            return false;
        }
        entries.emplace_back(std::move(id), value);
    }
    out = std::move(entries);
    return true;
}

}   // namespace

std::vector<char> AAX_CEffectParameters::makeParameterChunk() const
{
    std::vector<char> chunk;
    // Holds the place of the count, which is known only after filtering. With three parameters and
    // one filtered, 2 is copied over it at the end.
    uint32_t count = 0;
    append(chunk, count);
    for (int32_t i = 0; i < mParameterManager.NumParameters(); ++i) {
        const AAX_IParameter* parameter = mParameterManager.GetParameter(i);
        if (mFilteredOnSave.count(parameter->Identifier())) {
            continue;
        }
        // The ID is stored without its terminating zero. For the ID "Gain" an entry takes 4 + 4 +
        // 8 = 16 bytes, and a chunk holding only that entry takes 20.
        const uint32_t idLength = static_cast<uint32_t>(std::strlen(parameter->Identifier()));
        append(chunk, idLength);
        chunk.insert(chunk.end(), parameter->Identifier(), parameter->Identifier() + idLength);
        append(chunk, parameter->GetNormalizedValue());
        ++count;
    }
    std::memcpy(chunk.data(), &count, sizeof count);
    return chunk;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(int32_t* count)
{
    if (!count) {
        return AAX_ERROR_NULL_OBJECT;
    }
    *count = 1;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* id)
{
    if (!id) {
        return AAX_ERROR_NULL_OBJECT;
    }
    if (index != 0) {
        return AAX_ERROR_INVALID_CHUNK_INDEX;
    }
    *id = kParameterChunkID;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkSize(AAX_CTypeID id, uint32_t* size)
{
    if (!size) {
        return AAX_ERROR_NULL_OBJECT;
    }
    if (id != kParameterChunkID) {
        return AAX_ERROR_INVALID_CHUNK_ID;
    }
    *size = static_cast<uint32_t>(makeParameterChunk().size());
    // Counts the data without the chunk header, as fSize does. It depends on the IDs, not on the
    // values, so a value that changes before GetChunk does not alter it.
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunk(AAX_CTypeID id, AAX_SPlugInChunk* chunk)
{
    if (!chunk) {
        return AAX_ERROR_NULL_OBJECT;
    }
    if (id != kParameterChunkID) {
        return AAX_ERROR_INVALID_CHUNK_ID;
    }
    const std::vector<char> data = makeParameterChunk();
    // On entry fSize is the room the caller has; on success it becomes the bytes used. A negative
    // size is caught before the cast would make it huge.
    if (chunk->fSize < 0 || data.size() > static_cast<size_t>(chunk->fSize)) {
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    }
    chunk->fSize = static_cast<int32_t>(data.size());
    chunk->fVersion = kParameterChunkVersion;
    chunk->fChunkID = kParameterChunkID;
    AAX_SetChunkName(chunk, kParameterChunkName);
    std::memcpy(AAX_ChunkData(chunk), data.data(), data.size());
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetChunk(AAX_CTypeID id, const AAX_SPlugInChunk* chunk)
{
    if (!chunk) {
        return AAX_ERROR_NULL_OBJECT;
    }
    if (id != kParameterChunkID) {
        return AAX_ERROR_INVALID_CHUNK_ID;
    }
    std::vector<std::pair<std::string, double>> entries;
    if (chunk->fSize < 0 ||
        !readParameterChunk(AAX_ChunkData(chunk), static_cast<size_t>(chunk->fSize), entries)) {
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    }
    // Reached only when the whole chunk was read. Unknown IDs are skipped, and parameters the
    // chunk does not mention keep their values.
    for (const auto& [parameterID, value] : entries) {
        if (mParameterManager.GetParameterByID(parameterID.c_str())) {
            SetParameterNormalizedValue(parameterID.c_str(), value);
        }
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual)
{
    if (!chunk || !isEqual) {
        return AAX_ERROR_NULL_OBJECT;
    }
    *isEqual = false;
    if (chunk->fChunkID != kParameterChunkID) {
        return AAX_ERROR_INVALID_CHUNK_ID;
    }
    // Compares bytes, so values must match exactly and entries must be in the same order. The
    // sizes are compared first, which keeps memcmp within the chunk's stated data.
    const std::vector<char> current = makeParameterChunk();
    *isEqual = chunk->fSize >= 0 && static_cast<size_t>(chunk->fSize) == current.size() &&
               std::memcmp(AAX_ChunkData(chunk), current.data(), current.size()) == 0;
    return AAX_SUCCESS;
}
