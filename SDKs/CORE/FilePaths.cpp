// Path splitting, folder creation and whole-buffer writes.
#include "FilePaths.h"

#include "qAudioString.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Splits paths, creates folder chains, and reads and writes whole files. splitPath marks four
// points in the caller's text, and copyPathPart picks two of them through member pointers, so
// name, extension and folder share one copying routine. makeFolders serves both folder functions,
// which differ only in how they treat the last component. Plain saving writes straight into the
// target, while replaceFileWith fills a temporary file and renames it over the target.
constexpr size_t kMaxFolderPath = 1024;

// Pointers into the caller's path, not copies, so they are valid only as long as that text is.
struct PathParts
{
    const char* nameStart;   // after the drive and folder part
    const char* extStart;    // the last "." of the name, or the end
    const char* end;
    const char* pathStart;   // including a drive part
};

// For "C:\kits\kick.v2.wav" nameStart is at offset 8 and extStart at 15: the folder part is
// "C:\kits\", the name "kick.v2" and the extension ".wav".
PathParts splitPath(const char* path)
{
    PathParts parts{};
    parts.pathStart = path;
    parts.end = path + std::strlen(path);
    const char* start = path;
    if (path[0] != '\0' && path[1] == ':') {
        start = path + 2;
    }
    parts.nameStart = start;
    for (const char* c = start; c < parts.end; ++c) {
        if (*c == '/' || *c == '\\') {
            parts.nameStart = c + 1;
        }
    }
    parts.extStart = parts.end;
    // Searching backwards finds the last dot, and stopping at nameStart keeps a dot in a folder
    // name out of it. A name such as ".cfg" is all extension, with an empty name.
    for (const char* c = parts.end; c > parts.nameStart;) {
        --c;
        if (*c == '.') {
            parts.extStart = c;
            break;
        }
    }
    return parts;
}

char* copyRange(const char* from, const char* to, char* out, size_t capacity)
{
    if (!out || capacity == 0) {
        return out;
    }
    const size_t length = std::min(static_cast<size_t>(to - from), capacity - 1);
    std::memcpy(out, from, length);
    out[length] = '\0';
    return out;
}

// The part of path between two of its split points, written into out (cut to fit); "" for no path.
char* copyPathPart(const char* path, const char* PathParts::*from, const char* PathParts::*to, char* out,
                   size_t capacity)
{
    if (!out || capacity == 0) {
        return out;
    }
    // Set before the null check so that a null path leaves an empty string rather than old
    // content.
    out[0] = '\0';
    if (!path) {
        return out;
    }
    const PathParts parts = splitPath(path);
    return copyRange(parts.*from, parts.*to, out, capacity);
}

void makeFolders(const char* path, bool createLastComponent)
{
    if (!path) {
        return;
    }
    // The two spare bytes hold the "/" that may be appended to a 1024-character path and the NUL
    // after it.
    char buffer[kMaxFolderPath + 2];
    // Looks one character past the limit, which tells a path of exactly 1024 characters from a
    // longer one.
    const size_t length = strnlen(path, kMaxFolderPath + 1);
    const bool cut = length > kMaxFolderPath;
    std::memcpy(buffer, path, std::min(length, kMaxFolderPath));
    size_t used = std::min(length, kMaxFolderPath);
    buffer[used] = '\0';
    std::replace(buffer, buffer + used, '\\', '/');
    // A path cut at the limit must not gain a "/" that would create a folder with a cut name.
    if (createLastComponent && !cut && used > 0 && buffer[used - 1] != '/') {
        buffer[used++] = '/';
        buffer[used] = '\0';
    }
    for (size_t i = 0; i < used; ++i) {
        // A "/" at index 0 is the root, which needs no creating.
        if (buffer[i] != '/' || i == 0) {
            continue;
        }
        // Ends the text just after this "/" for one mkdir, then restores it. "a/b/c" creates "a/"
        // and "a/b/"; with createLastComponent also "a/b/c/". Parents come first because mkdir
        // makes one level at a time.
        const char saved = buffer[i + 1];
        buffer[i + 1] = '\0';
        // 0777 less the umask: never set-id or sticky bits on a user's folder.
        mkdir(buffer, 0777);
        buffer[i + 1] = saved;
    }
}

}   // namespace

const char* getFileName(const char* path)
{
    static char buffer[256];
    return Core::File::getFileName(path, buffer, sizeof(buffer));
}

const char* getFileExt(const char* path)
{
    static char buffer[128];
    return Core::File::getFileExtension(path, buffer, sizeof(buffer));
}

const char* getFilePath(const char* path)
{
    static char buffer[2048];
    return copyPathPart(path, &PathParts::pathStart, &PathParts::nameStart, buffer, sizeof(buffer));
}

bool checkFileExtention(const char* path, const char* ext)
{
    if (!path || !ext) {
        return false;
    }
    // ext needs its dot: ".WAV" matches "kick.wav", "wav" does not. The call overwrites the static
    // buffer of getFileExt, so a pointer obtained from it earlier changes content.
    return strcasecmp(getFileExt(path), ext) == 0;
}

void mkDirRecursive(const char* path)
{
    makeFolders(path, false);
}

bool saveBufferToFile(const char* path, const char* data, long length)
{
    if (!path) {
        return false;
    }
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        return false;
    }
    if (data && length > 0) {
        std::fwrite(data, 1, static_cast<size_t>(length), file);
    }
    std::fclose(file);
    return true;
}

long fsize(FILE* file)
{
    if (!file) {
        return 0;
    }
    // ftell gives -1 on a stream that cannot be positioned, such as a pipe; the seek back is then
    // skipped.
    const long start = std::ftell(file);
    size_t chunk = 32768;
    char* buffer = nullptr;
    // Halves the request until an allocation succeeds; when even one byte fails, chunk reaches 0
    // and the answer is 0.
    while (chunk > 0 && !(buffer = static_cast<char*>(std::malloc(chunk)))) {
        chunk /= 2;
    }
    if (!buffer) {
        return 0;
    }
    long total = 0;
    size_t got;
    while ((got = std::fread(buffer, 1, chunk, file)) > 0) {
        total += static_cast<long>(got);
    }
    std::free(buffer);
    std::clearerr(file);
    if (start >= 0) {
        std::fseek(file, start, SEEK_SET);
    }
    return total;
}

long fsize(const char* path)
{
    return static_cast<long>(Core::File::getFileSize(path));
}

namespace Core::File {

char* getFileName(const char* path, char* out, size_t outCapacity)
{
    return copyPathPart(path, &PathParts::nameStart, &PathParts::extStart, out, outCapacity);
}

char* getFileExtension(const char* path, char* out, size_t outCapacity)
{
    return copyPathPart(path, &PathParts::extStart, &PathParts::end, out, outCapacity);
}

char* convertFilePath(int type, const char* path, char* out, size_t outCapacity)
{
    static char buffer[2048];
    if (!path) {
        return nullptr;
    }
    if (!out) {
        out = buffer;
        outCapacity = sizeof(buffer);
    }
    if (outCapacity == 0) {
        return out;
    }
    copyRange(path, path + std::strlen(path), out, outCapacity);
    const char from = type == 1 ? '/' : '\\';
    const char to = type == 1 ? '\\' : '/';
    std::replace(out, out + std::strlen(out), from, to);
    return out;
}

const char* convertFilePath(int type, qAudio::String* path)
{
    if (!path) {
        return nullptr;
    }
    char converted[2048];
    convertFilePath(type, path->c_str(), converted, sizeof(converted));
    path->str().assign(converted);
    return path->c_str();
}

bool fileExists(const char* path)
{
    struct stat status
    {};
    return path && stat(path, &status) == 0;
}

int loadBufferFromFile(const char* path, void* buffer, long length)
{
    if (!buffer) {
        return 4;
    }
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        return -1;
    }
    // A folder opens on Linux but cannot be read.
    struct stat status
    {};
    if (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode)) {
        std::fclose(file);
        return -1;
    }
    if (length > 0) {
        std::fread(buffer, 1, static_cast<size_t>(length), file);
    }
    std::fclose(file);
    return 0;
}

int64_t getFileSize(const char* path)
{
    struct stat status
    {};
    if (!path || stat(path, &status) != 0) {
        return 0;
    }
    return static_cast<int64_t>(status.st_size);
}

bool mkDirRecursive(const char* path)
{
    makeFolders(path, true);
    return true;
}

int saveBufferToFile(const char* path, const char* data, uint32_t length)
{
    // The leading "::" selects the global function; without it the name would resolve to this
    // function and call itself without end.
    return ::saveBufferToFile(path, data, static_cast<long>(length)) ? 0 : -1;
}

namespace {

bool writeAll(int fd, const void* data, size_t length)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (length > 0) {
        // write may accept fewer bytes than asked, so the loop moves on by what was taken and
        // offers the rest again.
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

}   // namespace

bool replaceFileWith(const char* path, std::initializer_list<FilePart> parts)
{
    if (!path || !*path) {
        return false;
    }
    // The temporary file lies in the target's folder, since rename cannot move a file between file
    // systems. mkstemp replaces the six X characters in this string, which then holds the real
    // name.
    std::string temporary = std::string(path) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    // mkstemp creates the file readable and writable by its owner only; this opens it for reading
    // by others.
    bool written = ::fchmod(fd, 0644) == 0;
    for (const FilePart& part : parts) {
        // An empty part may have null data; null data with a length counts as failure. After the
        // first failure no later part is written.
        written = written && (part.length == 0 || (part.data && writeAll(fd, part.data, part.length)));
    }
    // The content must reach the disk before the rename, or a crash could leave the new name on
    // incomplete data.
    written = written && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failure; with the operands swapped the
    // descriptor would stay open.
    written = (::close(fd) == 0) && written;
    if (!written || std::rename(temporary.c_str(), path) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}   // namespace Core::File
