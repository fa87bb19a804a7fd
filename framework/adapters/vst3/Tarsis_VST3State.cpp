// Tarsis_VST3 component state: 32-bit chunk length, 32-bit program, then the plug-in's chunk.
#include "Tarsis_VST3.h"

#include "Vst3Stream.h"

#include <climits>
#include <cstring>
#include <vector>

using namespace Steinberg;

namespace {

// Saves and restores the plug-in through a host stream, using one layout that getState writes and
// setState reads back. getState takes the current program and the chunk from the plug-in and puts
// two little-endian fields ahead of the chunk. setState checks the length field and reads the
// whole chunk into memory before it touches the plug-in. The helpers report a short read or write
// as a failure.
bool writeAll(IBStream* stream, void* bytes, int32 length)
{
    int32 written = 0;
    return stream->write(bytes, length, &written) == kResultOk && written == length;
}

void putLittleEndian(uint8 (&out)[4], int32 value)
{
    const auto bits = static_cast<uint32>(value);
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first on any machine: 300 (0x12C) becomes 2C 01 00 00.
        out[i] = static_cast<uint8>(bits >> (8 * i));
    }
}

bool readInt32(IBStream* stream, int32& value)
{
    uint8 bytes[4] = {};
    int32 got = 0;
    if (stream->read(bytes, 4, &got) != kResultOk || got != 4) {
        return false;
    }
    // Each byte is widened to uint32 before its shift; as an int, a top byte of 0x80 or more would
    // be shifted into the sign bit.
    value = static_cast<int32>(uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 |
                               uint32(bytes[3]) << 24);
    return true;
}

// Bytes left after the current position, or -1 when the stream cannot tell.
int64 remainingBytes(IBStream* stream)
{
    int64 position = 0;
    int64 end = 0;
    if (stream->tell(&position) != kResultOk || stream->seek(0, IBStream::kIBSeekEnd, &end) != kResultOk) {
        return -1;
    }
    int64 back = 0;
    // Measuring moved the stream to its end, so the old position must be restored or the chunk
    // would be read from the wrong place.
    if (stream->seek(position, IBStream::kIBSeekSet, &back) != kResultOk || back != position) {
        return -1;
    }
    return end >= position ? end - position : 0;
}

}   // namespace

tresult PLUGIN_API Tarsis_VST3::getState(IBStream* stream)
{
    if (stream == nullptr || mPlugin == nullptr) {
        return kResultFalse;
    }
    const int32 program = mPlugin->getCurrentProgram();
    char* chunk = nullptr;
    const long length = mPlugin->getDataChunk(&chunk);
    // long may be wider than the int32 that the header field and the write call take.
    if (length <= 0 || chunk == nullptr || length > INT32_MAX) {
        return kResultFalse;
    }
    uint8 header[4];
    putLittleEndian(header, static_cast<int32>(length));
    if (!writeAll(stream, header, 4)) {
        return kResultFalse;
    }
    putLittleEndian(header, program);
    if (!writeAll(stream, header, 4)) {
        return kResultFalse;
    }
    return writeAll(stream, chunk, static_cast<int32>(length)) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API Tarsis_VST3::setState(IBStream* stream)
{
    if (stream == nullptr) {
        return kResultOk;
    }
    if (mPlugin == nullptr) {
        return kResultFalse;
    }
    // A state cut short or damaged changes nothing and is refused, so the host knows.
    int32 length = 0;
    int32 program = 0;
    if (!readInt32(stream, length) || !readInt32(stream, program)) {
        return kResultFalse;
    }
    const int64 remaining = remainingBytes(stream);
    // A header that claims 100 bytes with 50 left is refused before anything is allocated. When
    // remaining is -1 only the cap applies, and the count check after the read catches a short
    // stream.
    if (length <= 0 || length > kMaxStateChunkBytes || (remaining >= 0 && length > remaining)) {
        return kResultFalse;
    }
    std::vector<char> chunk(static_cast<std::size_t>(length));
    int32 got = 0;
    if (stream->read(chunk.data(), length, &got) != kResultOk || got != length) {
        return kResultFalse;
    }
    // The program number first, then the chunk; a chunk the plug-in's reader refuses changes
    // none of its settings.
    mPlugin->setProgram(program);
    return mPlugin->setDataChunk(chunk.data(), length) ? kResultOk : kResultFalse;
}

// Goes through the same checks and restore as setState, so a host that calls both with the state
// restores the plug-in twice.
tresult PLUGIN_API Tarsis_VST3::setComponentState(IBStream* stream)
{
    return setState(stream);
}
