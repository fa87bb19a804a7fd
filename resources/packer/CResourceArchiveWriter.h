// Builds a "RESOURCE2" archive in memory from named entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tarsis::ResourceArchive {

// Build-time only. Entries are written in the order they are added.
class CResourceArchiveWriter
{
public:
    enum class Storage
    {
        kAuto,    // deflated when that is smaller, else raw and scrambled
        kRaw,     // always raw and scrambled
        kPacked   // always deflated
    };

    explicit CResourceArchiveWriter(Storage storage) : mStorage(storage) {}

    // False (and nothing added) when the name does not fit the 256-byte name field, or the
    // archive would outgrow its 32-bit offsets.
    bool add(const std::string& name, const std::vector<unsigned char>& bytes);

    // The finished archive; empty when the table cannot be deflated.
    std::vector<unsigned char> finish() const;

private:
    Storage mStorage;
    std::vector<unsigned char> mTable;   // kEntrySize bytes per entry
    std::vector<unsigned char> mData;
};

}   // namespace Tarsis::ResourceArchive
