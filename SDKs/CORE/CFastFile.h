// Two thin stdio file classes of the same shape: Core::File::CFastFile and ::CFastFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace Core::File {

// open() takes the path literally. openFormatted() builds it like printf: callers pass any
// user-derived name only as a "%s" argument, never as the format. A path longer than
// kMaxPath - 1 characters is refused rather than cut, so a wrong file is never opened.
// Each open closes the previous file. One thread at a time.
class CFastFile
{
public:
    enum : unsigned
    {
        kRead = 1,
        kWrite = 2
    };
    static constexpr size_t kMaxPath = 264;

    CFastFile() = default;
    ~CFastFile();

    CFastFile(const CFastFile&) = delete;
    CFastFile& operator=(const CFastFile&) = delete;

    // Mode bit 1 (kWrite) opens for binary writing, otherwise for binary reading. Refuses a
    // path that names an existing folder. True when a file is open; else hasFailed() is set.
    bool open(const char* path, unsigned mode);
    bool openFormatted(const char* pathFormat, unsigned mode, ...) __attribute__((format(printf, 2, 4)));
    void close();

    bool isOpen() const { return mFile != nullptr; }
    bool hasFailed() const { return mFailed; }
    FILE* getHandle() const { return mFile; }

private:
    FILE* mFile = nullptr;
    int64_t mPosition = 0;
    bool mFailed = false;
};

}   // namespace Core::File

// The same shape without the folder test; counts the bytes written since open().
class CFastFile
{
public:
    enum : unsigned
    {
        kRead = 1,
        kWrite = 2
    };
    static constexpr size_t kMaxPath = 264;

    CFastFile() = default;
    ~CFastFile();

    CFastFile(const CFastFile&) = delete;
    CFastFile& operator=(const CFastFile&) = delete;

    bool open(const char* path, unsigned mode);
    bool openFormatted(const char* pathFormat, unsigned mode, ...) __attribute__((format(printf, 2, 4)));
    // Bytes written (0 when nothing is open), added to the position.
    size_t write(const void* data, size_t length);
    void close();

    bool isOpen() const { return mFile != nullptr; }
    bool hasFailed() const { return mFailed; }
    int64_t getPosition() const { return mPosition; }

private:
    FILE* mFile = nullptr;
    int64_t mPosition = 0;
    bool mFailed = false;
};
