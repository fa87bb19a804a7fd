// A PNG byte source over bytes in memory, for programs that decode images without files.
#pragma once

#include "IMeruvPNGStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Hands out the bytes it was given, which the caller keeps alive; past the end it copies what
// remains and then nothing. One thread.
class BytesPNGStream : public Meruv::IMeruvPNGStream
{
public:
    explicit BytesPNGStream(const std::vector<unsigned char>& bytes) : mBytes(bytes) {}

    void read(unsigned char* data, size_t length) override
    {
        const size_t available = std::min(length, mBytes.size() - mPosition);
        if (available > 0)
            std::memcpy(data, mBytes.data() + mPosition, available);
        mPosition += available;
    }

private:
    const std::vector<unsigned char>& mBytes;
    size_t mPosition = 0;
};
