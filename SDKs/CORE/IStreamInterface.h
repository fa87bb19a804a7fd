// A byte stream that can be read, written and positioned.
#pragma once

namespace Core {

// One thread at a time; what a stream refuses it answers with 0 or -1.
class IStreamInterface
{
public:
    // Where seek counts from.
    enum stream_seek_t : int
    {
        kSeekFromStart = 0,
        kSeekFromCurrent = 1,
        kSeekFromEnd = 2
    };

    virtual ~IStreamInterface() = default;

    virtual int getStreamType() = 0;
    // Bytes read or written.
    virtual int read(void* buffer, int length) = 0;
    virtual int write(void* buffer, int length) = 0;
    // The new offset, -1 when the stream cannot move.
    virtual long long seek(int offset, stream_seek_t from) = 0;
    virtual bool eof() = 0;
    // -1 when the stream has no size.
    virtual long long sizeOfStream() = 0;
};

}   // namespace Core
