// PNG bytes from a file.
#pragma once

#include "IMeruvPNGStream.h"

#include <cstdio>

namespace Meruv {

// Owns its file handle until destruction. Main thread only.
class PNGFileStream : public IMeruvPNGStream
{
public:
    PNGFileStream() = default;
    ~PNGFileStream() override;

    PNGFileStream(const PNGFileStream&) = delete;
    PNGFileStream& operator=(const PNGFileStream&) = delete;

    // Opens the file for binary reading; true when it is open.
    bool open(const char* path);
    // Reads up to length bytes (nothing when no file is open).
    void read(unsigned char* data, size_t length) override;

private:
    FILE* mFile = nullptr;
};

}   // namespace Meruv
