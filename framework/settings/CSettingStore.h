// Named data entries packed into one compressed blob: the container of program chunks,
// effect chunks and pattern presets.
#pragma once

#include <vector>

// Identifier written at the start of every packed blob (not checked when reading).
extern const char gStoredSettingsChunkIdentifier[];

// A store is either filled (add…, then one getSettings) or read (setSettings, then get…).
// Entry names need not be unique: adding appends, every lookup takes the last entry with the name.
// Names are compared over at most 63 characters.
// Host main thread only; a store has no lock.
class CSettingStore
{
public:
    // Stored sizes; saved projects rely on them.
    static constexpr int kEntryHeaderSize = 84;
    static constexpr int kNameFieldSize = 64;
    static constexpr int kBlobHeaderSize = 52;

    CSettingStore();
    virtual ~CSettingStore();

    CSettingStore(const CSettingStore&) = delete;
    CSettingStore& operator=(const CSettingStore&) = delete;

    // Appends a zeroed entry of length bytes and returns its data area for the caller to fill;
    // null (and no entry) when the block cannot be allocated or the length cannot be stored.
    void* requestData(const char* name, int length);
    void addData(const char* name, const void* data, long length);
    void addString(const char* name, const char* text);   // the text with its NUL
    void addInt32(const char* name, int value);
    // A 4-byte entry holding the float; nothing is added when its memory cannot be obtained.
    void addFloat(const char* name, float value);

    // Null and 0 first; then the data of the last entry with the name.
    void getData(const char* name, void** data, long& length);
    // The last entry's data as text, always terminated: an entry whose bytes hold no NUL
    // reads as its bytes followed by a NUL. Null when there is no such entry.
    const char* getString(const char* name);
    int getInt32(const char* name);     // 0 when missing or shorter than 4 bytes
    float getFloat(const char* name);   // 0 when missing or shorter than 4 bytes; stored as it is
    bool checkSetting(const char* name);

    // Packs every entry. The blob stays owned by the store until the next getSettings,
    // setSettings, clearChunks or the destruction. An empty store yields null and 0.
    void getSettings(char** out, long& length);
    // Drops every entry, then reads the blob's entries; true when the blob was sound and read
    // whole. A damaged blob leaves the store empty or holding the entries read before the fault
    // (and answers false). The caller keeps its blob, which may be the one this store's last
    // getSettings handed out.
    bool setSettings(char* blob, long length);
    void clearChunks();

    int getEntryCount() const { return int(mEntries.size()); }

private:
    unsigned char* appendEntry(const char* name, long length);
    unsigned char* findLast(const char* name) const;
    bool readBlob(const char* blob, long length);   // appends the entries; true when read whole
    void freeBlob();

    const char* mEntryTag;
    // Each block is the stored entry (header and data) plus one NUL byte after the data.
    std::vector<unsigned char*> mEntries;
    unsigned char* mBlob = nullptr;
};
