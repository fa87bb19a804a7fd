// The read-only file stream.
#include "CFileDataStream.h"

namespace Core {

// Adapts the file class to the stream interface: calls are forwarded to mFile, which holds the
// offset, so the stream keeps no state of its own.
CFileDataStream::~CFileDataStream()
{
    mFile.close();
}

bool CFileDataStream::openRead(const char* path)
{
    return mFile.open(path, File::CFastFile::kRead);
}

int CFileDataStream::read(void* buffer, int length)
{
    // A negative length would become a huge unsigned count in the cast below.
    if (length <= 0) {
        return 0;
    }
    return static_cast<int>(mFile.read(buffer, static_cast<unsigned long long>(length)));
}

long long CFileDataStream::seek(int offset, stream_seek_t from)
{
    if (!mFile.isOpen()) {
        return -1;
    }
    int origin = File::CFastFile::kFromStart;
    if (from == kSeekFromCurrent) {
        origin = File::CFastFile::kFromCurrent;
    } else if (from == kSeekFromEnd) {
        origin = File::CFastFile::kFromEnd;
    }
    return mFile.seekTo(offset, origin);
}

bool CFileDataStream::eof()
{
    // Without a file this is -1 - 0, which is below 1 and so reads as the end.
    return mFile.getSize() - mFile.getOffset() < 1;
}

long long CFileDataStream::sizeOfStream()
{
    return mFile.getSize();
}

}   // namespace Core
