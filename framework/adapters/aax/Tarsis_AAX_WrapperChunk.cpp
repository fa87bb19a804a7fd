// Tarsis_AAX_Wrapper: the plug-in's state as the 'qAUD' chunk beside the base's own.
#include "Tarsis_AAX_Wrapper.h"

#include "AAX_SPlugInChunk.h"

#include <cstring>
#include <vector>

AAX_Result Tarsis_AAX_Wrapper::GetNumberOfChunks(int32_t* count)
{
    if (!count) {
        return AAX_ERROR_NULL_OBJECT;
    }
    *count = mBaseChunkCount + 1;
    return AAX_SUCCESS;
}

AAX_Result Tarsis_AAX_Wrapper::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* id)
{
    if (index != mBaseChunkCount) {
        return AAX_CEffectParameters::GetChunkIDFromIndex(index, id);
    }
    if (!id) {
        return AAX_ERROR_NULL_OBJECT;
    }
    *id = kChunkID;
    return AAX_SUCCESS;
}

AAX_Result Tarsis_AAX_Wrapper::GetChunkSize(AAX_CTypeID id, uint32_t* size)
{
    if (id != kChunkID) {
        return AAX_CEffectParameters::GetChunkSize(id, size);
    }
    if (!mPlugin || !size) {
        return AAX_ERROR_NULL_OBJECT;
    }
    char* data = nullptr;
    const long bytes = mPlugin->getDataChunk(&data);
    if (data != nullptr && bytes > 0 && bytes <= INT32_MAX) {
        mChunkSnapshot.assign(data, data + bytes);
    } else {
        mChunkSnapshot.clear();
    }
    *size = static_cast<uint32_t>(mChunkSnapshot.size());
    return AAX_SUCCESS;
}

// Copies the snapshot taken by the last GetChunkSize, so the host gets exactly the size it was
// told whatever changed since, and refuses a record that holds fewer data bytes than that
// (copying nothing).
AAX_Result Tarsis_AAX_Wrapper::GetChunk(AAX_CTypeID id, AAX_SPlugInChunk* chunk)
{
    if (id != kChunkID) {
        return AAX_CEffectParameters::GetChunk(id, chunk);
    }
    if (mChunkSnapshot.empty()) {
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    }
    if (!chunk) {
        return AAX_ERROR_NULL_OBJECT;
    }
    const auto size = static_cast<int32_t>(mChunkSnapshot.size());
    if (chunk->fSize < size) {
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    }
    chunk->fSize = size;
    chunk->fVersion = kChunkVersion;
    AAX_SetChunkName(chunk, kChunkName);
    std::memcpy(AAX_ChunkData(chunk), mChunkSnapshot.data(), mChunkSnapshot.size());
    return AAX_SUCCESS;
}

// Any version goes to the plug-in, whose chunk reader decides. The plug-in reads a copy: the
// host's record stays untouched whatever the reader does with its buffer.
AAX_Result Tarsis_AAX_Wrapper::SetChunk(AAX_CTypeID id, const AAX_SPlugInChunk* chunk)
{
    if (id != kChunkID) {
        // The base's chunk holds the wrapper's own master bypass. Its requests are answered while
        // it is read: the answers carry its own values, and the plug-in takes the bypass after.
        mPerformingEdit = true;
        const AAX_Result result = AAX_CEffectParameters::SetChunk(id, chunk);
        mPerformingEdit = false;
        if (result == AAX_SUCCESS && isWrappersBypass(kDefaultMasterBypassID)) {
            const AAX_IParameter* bypass = mParameterManager.GetParameterByID(kDefaultMasterBypassID);
            const bool on = bypass && bypass->GetNormalizedValue() != 0.0;
            if (bypass && on != mPlugin->getBypass()) {
                mPlugin->setBypass(on);
            }
        }
        return result;
    }
    if (!chunk) {
        return AAX_ERROR_NULL_OBJECT;
    }
    if (chunk->fSize < 0) {
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    }
    if (mPlugin) {
        const char* data = AAX_ChunkData(chunk);
        std::vector<char> copy(data, data + chunk->fSize);
        // The state changes now: a later GetChunk needs a GetChunkSize first.
        mChunkSnapshot.clear();
        const bool loaded = mPlugin->setDataChunk(copy.data(), static_cast<long>(copy.size()));
        sendHostNotifications();   // a restored state may change the latency before playback
        if (!loaded) {
            return AAX_ERROR_INVALID_ARGUMENT;   // refused by the reader: nothing changed
        }
        // The host's parameters show the restored values, so it never sends the old ones back.
        sendMovedParameterValues();
    }
    return AAX_SUCCESS;
}
