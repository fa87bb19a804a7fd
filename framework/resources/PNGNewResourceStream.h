// PNG bytes from one entry of the open resource archive.
#pragma once

#include "IMeruvPNGStream.h"

namespace Meruv {

// Holds the entry's unpacked copy from open() until destruction, which gives it back. The
// archive must stay open for the stream's lifetime. Main thread only.
class PNGNewResourceStream : public IMeruvPNGStream
{
public:
    PNGNewResourceStream() = default;
    ~PNGNewResourceStream() override;

    PNGNewResourceStream(const PNGNewResourceStream&) = delete;
    PNGNewResourceStream& operator=(const PNGNewResourceStream&) = delete;

    // Takes the named entry (GetResource); true when it exists and is not empty.
    bool open(const char* name);

    // Copies the next length bytes and advances, when that many remain; otherwise copies
    // nothing and leaves the position where it is.
    void read(unsigned char* data, size_t length) override;

private:
    void release();

    char* mData = nullptr;
    size_t mSize = 0;
    size_t mPosition = 0;
};

}   // namespace Meruv
