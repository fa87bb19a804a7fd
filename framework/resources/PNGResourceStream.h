// PNG bytes for a resource description: there are none.
#pragma once

#include "CResourceDescription.h"
#include "IMeruvPNGStream.h"

namespace Meruv {

// A description designates no data here, so the stream never opens and reads nothing.
class PNGResourceStream : public IMeruvPNGStream
{
public:
    // Always false.
    bool open(const CResourceDescription& description);
    // Reads from its empty buffer: copies nothing.
    void read(unsigned char* data, size_t length) override;

private:
    const unsigned char* mData = nullptr;
    size_t mSize = 0;
    size_t mPosition = 0;
};

}   // namespace Meruv
