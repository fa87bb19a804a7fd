// Path splitting, folder creation and whole-buffer file writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

namespace qAudio {
class String;
}

// Path splitting: a leading drive part "X:" is skipped, the folder part ends at the last "/"
// or "\", the extension starts at the last "." after that and includes the dot.
//
// The forms without an output buffer answer in a static buffer that the next call of the same
// function overwrites: main thread only. A part that does not exist gives "". Parts longer
// than their buffer (256 bytes for the name, 128 for the extension, 2048 for the folder) are
// cut at the buffer's end.
const char* getFileName(const char* path);
const char* getFileExt(const char* path);
const char* getFilePath(const char* path);

// True when getFileExt(path) equals ext ignoring letter case.
bool checkFileExtention(const char* path, const char* ext);

// Creates every folder named by a prefix of path that ends in "/" ("\" read as "/"), with
// mode 0777 less the umask. A last component without a trailing "/" is not created. Only the
// first 1024 characters of the path are used. Existing folders are no error; nothing is
// reported.
void mkDirRecursive(const char* path);

// Creates or truncates the file and writes length bytes; false when it cannot be opened.
bool saveBufferToFile(const char* path, const char* data, long length);

// Bytes from the file's current position to its end, found by reading through it; the
// position is restored afterwards.
long fsize(FILE* file);
// The size of the file at path from its status; 0 when the path cannot be examined.
long fsize(const char* path);

namespace Core::File {

// As the free forms, written into the caller's out of outCapacity bytes (cut to fit, always
// NUL-terminated); out is returned.
char* getFileName(const char* path, char* out, size_t outCapacity);
char* getFileExtension(const char* path, char* out, size_t outCapacity);

// Copy of the path with separators turned: type 1 turns "/" into "\", every other type turns
// "\" into "/". Written into out (outCapacity bytes), or into a static 2048-byte buffer when
// out is null (main thread only). A null path gives null.
char* convertFilePath(int type, const char* path, char* out = nullptr, size_t outCapacity = 0);
// The same on the string itself: its first 2047 characters are kept and turned, and replace its
// content; its text is returned. A null string gives null.
const char* convertFilePath(int type, qAudio::String* path);

// True when the path names an existing file or folder.
bool fileExists(const char* path);

// Reads up to length bytes from the start of the file into buffer (a shorter file leaves the rest
// of the buffer as it was). 0 when read, 4 for a null buffer, -1 when the path cannot be opened
// for reading (missing, unreadable or a folder).
int loadBufferFromFile(const char* path, void* buffer, long length);

// The file's size from its status; 0 when the path cannot be examined.
int64_t getFileSize(const char* path);

// As the free mkDirRecursive, but a "/" is appended when the path lacks one, so the last
// component is created too. Answers true.
bool mkDirRecursive(const char* path);

// 0 when written, -1 when the file cannot be opened.
int saveBufferToFile(const char* path, const char* data, uint32_t length);

// One piece of a file's content.
struct FilePart
{
    const void* data;
    size_t length;
};

// Writes the parts one after another into a new file beside path (mode 0644, synced to disk) and
// renames it over path, so a failed save never leaves a damaged or half-written file where the
// old one was. False, with the old file untouched, when anything fails.
bool replaceFileWith(const char* path, std::initializer_list<FilePart> parts);

}   // namespace Core::File
