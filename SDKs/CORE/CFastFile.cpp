// The two thin file classes.
#include "CFastFile.h"

#include <cstdarg>
#include <cstring>
#include <sys/stat.h>

namespace {

// False when the formatted path does not fit: a cut path would name another file.
bool formatPath(char (&out)[264], const char* format, va_list arguments)
{
    // A null format would be undefined behaviour in vsnprintf, so it counts as a path that does
    // not fit.
    if (!format) {
        return false;
    }
    // vsnprintf returns the length the whole text needs, not what it stored: 263 still fits with
    // its NUL, 264 means the text was cut. An empty result and a negative error code are refused
    // too.
    const int written = std::vsnprintf(out, sizeof(out), format, arguments);
    return written > 0 && static_cast<size_t>(written) < sizeof(out);
}

bool fitsPath(const char* path)
{
    return path && path[0] != '\0' && strnlen(path, 264) < 264;
}

// stat follows symbolic links, so a link to a folder counts as a folder. A path that cannot be
// examined gives false and is left for fopen to refuse.
bool isFolder(const char* path)
{
    struct stat status
    {};
    return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

FILE* openStdio(const char* path, unsigned mode)
{
    // The write bit wins over the read bit, so mode 3 also opens with "wb", which empties an
    // existing file.
    return std::fopen(path, (mode & 2u) ? "wb" : "rb");
}

}   // namespace

namespace Core::File {

static_assert(CStdioFile::kMaxPath == 264);

CStdioFile::~CStdioFile()
{
    close();
}

bool CStdioFile::open(const char* path, unsigned mode)
{
    // The old file goes first, so a refused path leaves nothing open rather than the previous
    // file.
    close();
    mFailed = false;
    mPosition = 0;
    if (fitsPath(path) && !(mRefusesFolders && isFolder(path))) {
        mFile = openStdio(path, mode);
    }
    mFailed = mFile == nullptr;
    return mFile != nullptr;
}

bool CStdioFile::openFormatted(const char* pathFormat, unsigned mode, ...)
{
    char path[264];
    va_list arguments;
    va_start(arguments, mode);
    const bool fits = formatPath(path, pathFormat, arguments);
    va_end(arguments);
    if (!fits) {
        // Leaves the same state as a failed open(): no file, offset 0 and the failure flag set.
        close();
        mPosition = 0;
        mFailed = true;
        return false;
    }
    return open(path, mode);
}

void CStdioFile::close()
{
    if (mFile) {
        std::fclose(mFile);
        mFile = nullptr;
    }
    mPosition = 0;
}

size_t CFastFile::read(void* buffer, unsigned long long length)
{
    if (!mFile || !buffer || length == 0) {
        return 0;
    }
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(length), mFile);
    // Advances by what fread delivered, so a short read at the end of the file keeps the offset
    // exact.
    mPosition += static_cast<int64_t>(got);
    return got;
}

int64_t CFastFile::seekTo(long long offset, int from)
{
    if (!mFile) {
        return -1;
    }
    int whence = -1;
    switch (from) {
    case kFromStart:
        whence = SEEK_SET;
        break;
    case kFromCurrent:
        whence = SEEK_CUR;
        break;
    case kFromEnd:
        whence = SEEK_END;
        break;
    default:
        return mPosition;
    }
    // With a 100-byte file, -10 from the end gives 90. When the seek fails, mPosition still holds
    // the last good offset and is returned unchanged.
    if (fseeko(mFile, static_cast<off_t>(offset), whence) == 0) {
        const off_t now = ftello(mFile);
        if (now >= 0) {
            mPosition = static_cast<int64_t>(now);
        }
    }
    return mPosition;
}

int64_t CFastFile::getSize() const
{
    if (!mFile) {
        return -1;
    }
    struct stat status
    {};
    if (fstat(fileno(mFile), &status) != 0) {
        return -1;
    }
    return static_cast<int64_t>(status.st_size);
}

}   // namespace Core::File

size_t CFastFile::write(const void* data, size_t length)
{
    if (!mFile || !data || length == 0) {
        return 0;
    }
    const size_t written = std::fwrite(data, 1, length, mFile);
    mPosition += static_cast<int64_t>(written);
    return written;
}
