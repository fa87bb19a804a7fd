// Packing and reading of the settings blob.
#include "CSettingStore.h"

#include "ChunkBytes.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

using namespace Tarsis::ChunkBytes;

// Keeps named values as separate byte blocks already in their stored layout, and converts the
// whole list to one blob and back. Adding and loading both end in appendEntry, which builds the
// block; lookups go through findLast, which searches from the newest. getSettings joins the
// blocks, packs them and puts a header in front; setSettings reverses this through readBlob,
// checking each size before using it. Pointers handed out lead into memory the store owns, so they
// die when the entries or the blob are freed.
const char gStoredSettingsChunkIdentifier[] = "ID_STORED_SETTING";

namespace {

// Entry header fields (stored form).
constexpr int kTagOffset = 0;
// Header plus data, without the extra NUL that the block in memory carries.
constexpr int kEntrySizeOffset = 8;
constexpr int kNameSizeOffset = 12;
constexpr int kDataLengthOffset = 16;
// The 64-byte name field ends at 84, exactly where the data begins.
constexpr int kNameOffset = 20;

// Blob header fields.
constexpr int kIdentifierSize = 32;
constexpr int kBlobLengthOffset = 32;
constexpr int kStoredLengthOffset = 36;
constexpr int kRawLengthOffset = 40;
constexpr int kCompressedOffset = 44;
constexpr int kCountOffset = 48;

// Leaves the last byte of the name field for the NUL.
constexpr size_t kMaxNameLength = CSettingStore::kNameFieldSize - 1;
// The largest data length whose entry size still fits the signed 32-bit size field.
constexpr long kMaxDataLength = INT32_MAX - CSettingStore::kEntryHeaderSize;

uint32_t entrySize(const unsigned char* entry)
{
    return readU32(entry + kEntrySizeOffset);
}

uint32_t dataLength(const unsigned char* entry)
{
    return readU32(entry + kDataLengthOffset);
}

unsigned char* dataArea(unsigned char* entry)
{
    return entry + CSettingStore::kEntryHeaderSize;
}

bool hasName(const unsigned char* entry, const char* name)
{
    // Names that agree in their first 63 characters count as the same name, which matches what
    // appendEntry keeps of a longer one.
    return std::strncmp(reinterpret_cast<const char*>(entry + kNameOffset), name, kMaxNameLength) == 0;
}

}   // namespace

CSettingStore::CSettingStore() : mEntryTag("CSET")
{}

CSettingStore::~CSettingStore()
{
    clearChunks();
}

unsigned char* CSettingStore::appendEntry(const char* name, long length)
{
    // The upper limit keeps header plus data within the 32-bit size field written below.
    if (length < 0 || length > kMaxDataLength)
        return nullptr;
    // The extra byte is the terminator that getString relies on. For 4 data bytes the block is 89
    // bytes long, while its size field says 88.
    const size_t blockSize = size_t(kEntryHeaderSize) + size_t(length) + 1;
    auto* entry = new (std::nothrow) unsigned char[blockSize];
    if (!entry)
        return nullptr;
    // Clears the terminator, the rest of the name field and the unused header bytes 4 to 7, so no
    // stray memory reaches a saved blob.
    std::memset(entry, 0, blockSize);
    std::memcpy(entry + kTagOffset, mEntryTag, 4);
    writeU32(entry + kEntrySizeOffset, uint32_t(kEntryHeaderSize + length));
    writeU32(entry + kNameSizeOffset, kNameFieldSize);
    writeU32(entry + kDataLengthOffset, uint32_t(length));
    if (name)
        std::strncpy(reinterpret_cast<char*>(entry + kNameOffset), name, kMaxNameLength);
    // Growing the vector can throw. The block has no owner until it is in the list, so it is freed
    // here.
    try {
        mEntries.push_back(entry);
    } catch (const std::bad_alloc&) {
        delete[] entry;
        return nullptr;
    }
    return entry;
}

unsigned char* CSettingStore::findLast(const char* name) const
{
    if (!name)
        return nullptr;
    // Searching backwards makes the latest addition win over earlier entries with the same name.
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it)
        if (hasName(*it, name))
            return *it;
    return nullptr;
}

void* CSettingStore::requestData(const char* name, int length)
{
    unsigned char* entry = appendEntry(name, length);
    return entry ? dataArea(entry) : nullptr;
}

void CSettingStore::addData(const char* name, const void* data, long length)
{
    // Null data with length 0 is allowed and adds an empty entry; null data with another length
    // adds nothing.
    if (!data && length != 0)
        return;
    unsigned char* entry = appendEntry(name, length);
    if (entry && length > 0)
        std::memcpy(dataArea(entry), data, size_t(length));
}

void CSettingStore::addString(const char* name, const char* text)
{
    if (!text)
        text = "";
    // The NUL is counted: "abc" becomes 4 bytes, and a null text becomes an entry of 1 byte.
    addData(name, text, long(std::strlen(text)) + 1);
}

void CSettingStore::addInt32(const char* name, int value)
{
    unsigned char bytes[4];
    writeU32(bytes, uint32_t(value));
    addData(name, bytes, 4);
}

void CSettingStore::addFloat(const char* name, float value)
{
    unsigned char bytes[4];
    writeFloat(bytes, value);
    addData(name, bytes, 4);
}

void CSettingStore::getData(const char* name, void** data, long& length)
{
    if (data)
        *data = nullptr;
    length = 0;
    unsigned char* entry = findLast(name);
    if (!entry)
        return;
    if (data)
        *data = dataArea(entry);
    // The data pointer survives later additions, because a growing vector moves only the block
    // pointers, not the blocks.
    length = long(dataLength(entry));
}

const char* CSettingStore::getString(const char* name)
{
    unsigned char* entry = findLast(name);
    // Every block carries a NUL after its data, so the text ends inside the entry.
    return entry ? reinterpret_cast<const char*>(dataArea(entry)) : nullptr;
}

int CSettingStore::getInt32(const char* name)
{
    unsigned char* entry = findLast(name);
    // A shorter entry would let the 4-byte read run past its data. A longer one is accepted and
    // its first 4 bytes are used.
    if (!entry || dataLength(entry) < 4)
        return 0;
    return readI32(dataArea(entry));
}

float CSettingStore::getFloat(const char* name)
{
    unsigned char* entry = findLast(name);
    if (!entry || dataLength(entry) < 4)
        return 0.0f;
    return readFloat(dataArea(entry));
}

bool CSettingStore::checkSetting(const char* name)
{
    unsigned char* entry = findLast(name);
    // An entry without data counts as not set, although findLast finds it.
    return entry && dataLength(entry) >= 1;
}

void CSettingStore::freeBlob()
{
    delete[] mBlob;
    mBlob = nullptr;
}

void CSettingStore::clearChunks()
{
    freeBlob();
    for (unsigned char* entry : mEntries)
        delete[] entry;
    mEntries.clear();
}

void CSettingStore::getSettings(char** out, long& length)
{
    // The pointer from the previous call becomes invalid here, even if this call then packs
    // nothing.
    freeBlob();
    if (out)
        *out = nullptr;
    length = 0;

    // Summed in 64 bits so that the total cannot wrap before it is compared with the 32-bit limit.
    uint64_t rawLength = 0;
    for (const unsigned char* entry : mEntries)
        rawLength += entrySize(entry);
    // Every length field of the blob is 32-bit; a store too large for them packs nothing.
    if (rawLength == 0 || storedRoom(size_t(rawLength)) + kBlobHeaderSize > uint64_t(INT32_MAX))
        return;

    // Sized for the worst case, since the packed length is known only after packing.
    auto* blob = new (std::nothrow) unsigned char[kBlobHeaderSize + storedRoom(size_t(rawLength))];
    auto* raw = new (std::nothrow) unsigned char[rawLength];
    if (!blob || !raw) {
        delete[] blob;
        delete[] raw;
        return;
    }
    std::memset(blob, 0, kBlobHeaderSize);
    std::memcpy(blob, gStoredSettingsChunkIdentifier, sizeof gStoredSettingsChunkIdentifier);
    static_assert(sizeof gStoredSettingsChunkIdentifier <= kIdentifierSize);

    size_t position = 0;
    for (const unsigned char* entry : mEntries) {
        // Copies the stored size only, so the extra NUL stays out. Entries with 4 and 10 data
        // bytes give 88 + 94 = 182 raw bytes.
        std::memcpy(raw + position, entry, entrySize(entry));
        position += entrySize(entry);
    }

    // Stored raw with its flag cleared when deflating fails, rather than losing the state.
    bool compressed = false;
    const size_t storedLength = packStored(blob + kBlobHeaderSize, raw, size_t(rawLength), true, compressed);
    delete[] raw;

    // This length includes the 52-byte header and the next one does not: 100 stored bytes give 152
    // here and 100 there.
    writeU32(blob + kBlobLengthOffset, uint32_t(storedLength + kBlobHeaderSize));
    writeU32(blob + kStoredLengthOffset, uint32_t(storedLength));
    writeU32(blob + kRawLengthOffset, uint32_t(rawLength));
    writeU32(blob + kCompressedOffset, compressed ? 1 : 0);
    writeU32(blob + kCountOffset, uint32_t(mEntries.size()));

    mBlob = blob;
    if (out)
        *out = reinterpret_cast<char*>(mBlob);
    length = long(storedLength + kBlobHeaderSize);
}

bool CSettingStore::setSettings(char* blob, long length)
{
    // The blob may be the one this store handed out last (a host passes back the pointer it got)
    // or lie inside one of its entries: what the store held is freed only after reading.
    std::vector<unsigned char*> previousEntries;
    // Leaves mEntries empty, so readBlob appends to a fresh list while the old blocks stay alive.
    previousEntries.swap(mEntries);
    unsigned char* previousBlob = mBlob;
    mBlob = nullptr;
    const bool whole = readBlob(blob, length);
    for (unsigned char* entry : previousEntries)
        delete[] entry;
    delete[] previousBlob;
    return whole;
}

bool CSettingStore::readBlob(const char* blob, long length)
{
    // The header fields may be read only once all 52 bytes are known to be there.
    if (!blob || length < kBlobHeaderSize)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(blob);
    const uint64_t storedLength = readU32(bytes + kStoredLengthOffset);
    const uint64_t rawLength = readU32(bytes + kRawLengthOffset);
    const bool isCompressed = readU32(bytes + kCompressedOffset) != 0;
    const uint32_t count = readU32(bytes + kCountOffset);
    // A buffer longer than the blob is accepted and its tail ignored. The 64-bit sum cannot wrap.
    if (kBlobHeaderSize + storedLength > uint64_t(length))
        return false;
    const unsigned char* stored = bytes + kBlobHeaderSize;

    std::vector<unsigned char> unpackedBuffer;
    const unsigned char* unpacked = nullptr;
    // For a raw blob, unpacked points into the caller's bytes, not into the buffer, so they must
    // stay alive until the loop ends.
    if (!unpackStored(stored, storedLength, rawLength, isCompressed, unpackedBuffer, unpacked))
        return false;

    uint64_t position = 0;
    uint32_t read = 0;
    for (; read < count && position < rawLength; ++read) {
        const uint64_t left = rawLength - position;
        if (left < uint64_t(kEntryHeaderSize))
            break;
        const unsigned char* entry = unpacked + position;
        const uint64_t size = entrySize(entry);
        const uint64_t data = dataLength(entry);
        // The order matters: size must reach 84 before 84 is subtracted from it, or the unsigned
        // result would wrap. The minimum also guarantees that position advances. With size 94, up
        // to 10 data bytes are accepted.
        if (size < uint64_t(kEntryHeaderSize) || size > left || data > size - kEntryHeaderSize)
            break;
        char name[kNameFieldSize] = {};
        // The last byte of the local array stays zero, so a stored name that fills its field
        // without a NUL is still terminated.
        std::memcpy(name, entry + kNameOffset, kMaxNameLength);
        unsigned char* copy = appendEntry(name, long(data));
        if (!copy)
            break;
        std::memcpy(dataArea(copy), entry + kEntryHeaderSize, size_t(data));
        position += size;
    }
    // A sound blob holds exactly the entries it counts, back to back.
    return read == count && position == rawLength;
}
