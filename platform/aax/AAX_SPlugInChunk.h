// The record in which a plug-in hands one chunk of its state to the host and gets it back.
#pragma once

#include "AAX.h"

#include <cstring>

// A header followed by fSize bytes of data. The host allocates the header plus the size that
// GetChunkSize answered and, before GetChunk, writes the number of data bytes it allocated into
// fSize; GetChunk answers the number it wrote there. The name is NUL-padded, not terminated
// when all 32 bytes are used.
struct AAX_SPlugInChunk
{
    int32_t fSize;
    int32_t fVersion;
    AAX_CTypeID fManufacturerID;
    AAX_CTypeID fProductID;
    AAX_CTypeID fPlugInID;
    AAX_CTypeID fChunkID;
    unsigned char fName[32];
    char fData[1];
};

constexpr size_t kAAX_ChunkHeaderBytes = offsetof(AAX_SPlugInChunk, fData);

inline char* AAX_ChunkData(AAX_SPlugInChunk* chunk)
{
    return reinterpret_cast<char*>(chunk) + kAAX_ChunkHeaderBytes;
}

inline const char* AAX_ChunkData(const AAX_SPlugInChunk* chunk)
{
    return reinterpret_cast<const char*>(chunk) + kAAX_ChunkHeaderBytes;
}

// Writes name into the 32-byte field, cut to 32 bytes, the rest filled with NUL.
inline void AAX_SetChunkName(AAX_SPlugInChunk* chunk, const char* name)
{
    std::memset(chunk->fName, 0, sizeof chunk->fName);
    if (name) {
        const size_t length = std::strlen(name);
        std::memcpy(chunk->fName, name, length < sizeof chunk->fName ? length : sizeof chunk->fName);
    }
}
