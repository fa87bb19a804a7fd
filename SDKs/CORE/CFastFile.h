// Two thin stdio file classes of the same shape: Core::File::CFastFile and ::CFastFile, both built
// on Core::File::CStdioFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace Core::File {

// open() takes the path literally. openFormatted() builds it like printf: callers pass any
// user-derived name only as a "%s" argument, never as the format. A path longer than
// kMaxPath - 1 characters is refused rather than cut, so a wrong file is never opened.
// Each open closes the previous file. One thread at a time.
class CStdioFile
{
public:
    enum : unsigned
    {
        kRead = 1,
        kWrite = 2
    };
    static constexpr size_t kMaxPath = 264;

    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    // Mode bit 1 (kWrite) opens for binary writing, otherwise for binary reading. True when a file
    // is open; else hasFailed() is set.
    bool open(const char* path, unsigned mode);
    bool openFormatted(const char* pathFormat, unsigned mode, ...) __attribute__((format(printf, 2, 4)));
    // Closes the file and sets the offset back to 0.
    void close();

    bool isOpen() const { return mFile != nullptr; }
    bool hasFailed() const { return mFailed; }

protected:
    // refusesFolders: open() fails on a path that names an existing folder.
    explicit CStdioFile(bool refusesFolders) : mRefusesFolders(refusesFolders) {}
    // Closes the file. Protected: the file classes are never deleted through this base.
    ~CStdioFile();

    FILE* mFile = nullptr;
    int64_t mPosition = 0;   // set to 0 by every open
    bool mFailed = false;

private:
    const bool mRefusesFolders;
};

// Refuses a path that names an existing folder and hands out its stdio handle; reads at the
// current offset and moves it.
class CFastFile : public CStdioFile
{
public:
    enum : int
    {
        kFromStart = 0,
        kFromCurrent = 1,
        kFromEnd = 2
    };

    CFastFile() : CStdioFile(true) {}

    FILE* getHandle() const { return mFile; }

    // Up to length bytes at the current offset; the offset moves by the bytes read, which are
    // returned (0 when no file is open).
    size_t read(void* buffer, unsigned long long length);
    // Moves the offset (kFromStart, kFromCurrent, kFromEnd) and returns the new one; any other
    // `from` only reports it. A move before the start fails and keeps the offset. -1 when no
    // file is open.
    int64_t seekTo(long long offset, int from);
    // The file's length in bytes; the offset stays. -1 when no file is open.
    int64_t getSize() const;
    int64_t getOffset() const { return mPosition; }
};

}   // namespace Core::File

// The same shape without the folder test; counts the bytes written since open().
class CFastFile : public Core::File::CStdioFile
{
public:
    CFastFile() : CStdioFile(false) {}

    // Bytes written (0 when nothing is open), added to the position.
    size_t write(const void* data, size_t length);

    int64_t getPosition() const { return mPosition; }
};
