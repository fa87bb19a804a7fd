// One open "RESOURCE2" archive: its entry table and the unpacked copies it hands out.
#pragma once

#include <memory>
#include <vector>

// Reads an archive that stays where it is (inside the executable); nothing is unpacked until
// an entry is asked for. Every field of the archive is checked against the bytes given: a
// damaged table leaves the store empty, a damaged entry counts as missing.
// Main thread (or load-time initialisation) only; the store has no lock.
class CResourceStore2
{
public:
    // Reads the table. data must stay valid for the lifetime of the store.
    CResourceStore2(const char* data, long size);
    // Frees every copy that was handed out and not given back.
    ~CResourceStore2();

    CResourceStore2(const CResourceStore2&) = delete;
    CResourceStore2& operator=(const CResourceStore2&) = delete;

    int getNumResources() const;
    // The name of entry index; null when index is out of range or the entry's name is damaged.
    const char* getResourceName(int index) const;

    // A new unpacked copy of the first entry named name (case-sensitive) and its size, or null
    // with size 0 when the entry is missing or damaged. The copy is followed by 20 zero bytes
    // and stays owned by the store: give it back with freeResource.
    char* getResource(const char* name, long& size);
    // Frees a copy from getResource; any other pointer (or one given back before) is ignored.
    void freeResource(const char* resource);

private:
    struct Entry
    {
        const char* name;   // inside mTable; null when the name has no NUL
        long rawSize;
        long packedSize;
        long offset;
    };

    void readTable();
    char* unpack(const Entry& entry, long& size);

    const unsigned char* mArchive;
    long mArchiveSize;
    std::vector<unsigned char> mTable;   // the inflated entry table
    std::vector<Entry> mEntries;
    const unsigned char* mDataArea = nullptr;
    long mDataAreaSize = 0;
    std::vector<std::unique_ptr<char[]>> mHandedOut;
};
