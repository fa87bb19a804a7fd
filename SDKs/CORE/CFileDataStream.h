// A read-only stream over one file.
#pragma once

#include "CFastFile.h"
#include "IStreamInterface.h"

namespace Core {

// Reads a file through a Core::File::CFastFile; writing is refused. Main thread.
class CFileDataStream : public IStreamInterface
{
public:
    CFileDataStream() = default;
    ~CFileDataStream() override;   // closes the file

    // The path is used literally. True when the file is open for reading; a second open closes
    // the first file.
    bool openRead(const char* path);
    bool isOpen() const { return mFile.isOpen(); }
    void close() { mFile.close(); }

    int getStreamType() override { return 0; }
    int read(void* buffer, int length) override;
    // Does nothing: the stream is read-only.
    int write(void*, int) override { return 0; }
    long long seek(int offset, stream_seek_t from) override;
    // True when fewer than one byte is left after the current offset (and with no file).
    bool eof() override;
    long long sizeOfStream() override;

private:
    File::CFastFile mFile;
};

}   // namespace Core
