// A read-only stream over a copy of some bytes, the source the WAVE reader reads a loop from.
#pragma once

#include "CReference.h"

#include <cstddef>
#include <memory>

namespace Platterine {

// Owns its buffer. Made on the stack for one load (balanced references) or with new and released.
class wavStream : public libFX::IDataStream
{
public:
    // Copies size bytes of data (none for null data).
    wavStream(const void* data, size_t size);
    ~wavStream() override;

    int read(void* data, int length) override;
    // From the start, from the current position or back from the end, clamped to 0 .. size.
    long long seek(long long offset, CMethode method) override;
    bool eof() override { return mPosition == mSize; }

    long long getSize() const { return mSize; }

private:
    std::unique_ptr<unsigned char[]> mBuffer;
    long long mSize = 0;
    long long mPosition = 0;
};

}   // namespace Platterine
