// Reader of the older resource archive, tried when data is not a "RESOURCE2" archive.
#pragma once

#include <vector>

namespace Tarsis::Resource {

// The archive: a 32-byte header ("resource" and two NULs, block offset, version, packed flag,
// stored length, unpacked length) and one stored block, scrambled, with its 4-byte windows
// reversed and optionally deflated. Unpacked, the block is a walk of "Rcnk" chunks.
// Main thread only.
class CResourceStore
{
public:
    static constexpr int kHeaderSize = 32;
    static constexpr int kChunkHeaderSize = 280;
    static constexpr int kMaxVersion = 4096;
    static constexpr int kNameLength = 255;

    enum LoadResult : int
    {
        kLoaded = 0,
        kHeaderRefused = 2
    };

    CResourceStore() = default;

    // init() and clear() both drop everything loaded.
    void init();
    void clear();

    // Unscrambles the stored block of data in place, then reads its chunks into the store.
    // Answers kHeaderRefused for a header that does not fit the data, else kLoaded (also when
    // the block cannot be unpacked: the store then holds no entries).
    int loadResources(char* data, long size);

    // The data of the first chunk whose name equals name over at most 255 characters, and its
    // length; 0 and a null pointer when there is none. The data lives in the store.
    long getResource(const char* name, char** data);
    const char* getResourceName(int index) const;
    int getNumResources() const { return int(mEntries.size()); }

private:
    struct Entry
    {
        char name[kNameLength + 1];
        char* data;
        long long length;
    };

    void readChunks();

    std::vector<char> mBlock;   // the unpacked block; entries point into it
    std::vector<Entry> mEntries;
};

}   // namespace Tarsis::Resource
