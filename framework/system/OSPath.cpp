// Lookup of the system folders by kind.
#include "OSPath.h"

#include "SystemFolders.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The longest folder path the lookup hands over, as a 260-byte buffer with its NUL.
constexpr size_t kMaxFolderPath = 259;

// Maps a kind to a platform folder and leaves folder empty on each failure, so a caller may go on
// with the text without testing the result.
bool lookUpFolder(int kind, std::string& folder)
{
    folder.clear();
    MacOS::FolderKind folderKind;
    switch (kind) {
    case kOSPathDesktop:
        folderKind = MacOS::FolderKind::kDesktop;
        break;
    // Both kinds share one folder; only the per-user kind is looked up separately.
    case kOSPathLocalApplicationSupport:
    case kOSPathSharedApplicationSupport:
        folderKind = MacOS::FolderKind::kLocalApplicationSupport;
        break;
    case kOSPathUserApplicationSupport:
        folderKind = MacOS::FolderKind::kUserApplicationSupport;
        break;
    default:
        return false;
    }
    if (!MacOS::findFolder(folderKind, folder) || folder.size() > kMaxFolderPath) {
        folder.clear();
        return false;
    }
    return true;
}

// Copies text with its NUL when it fits capacity; else leaves out empty.
void copyWhole(const std::string& text, char* out, size_t capacity)
{
    // Needs a capacity of at least 1, which both callers check before they get here.
    out[0] = '\0';
    if (text.size() + 1 <= capacity)
        std::memcpy(out, text.c_str(), text.size() + 1);
}

}   // namespace

void getOSPath(char* out, int kind, const char* subPath, size_t outCapacity)
{
    if (!out || outCapacity == 0)
        return;
    out[0] = '\0';
    std::string path;
    if (!lookUpFolder(kind, path))
        return;
    // Done before subPath is appended, so a backslash inside subPath stays as it is.
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.back() != '/')
        path += '/';
    if (subPath)
        path += subPath;
    copyWhole(path, out, outCapacity);
}

namespace Core::System {

const char* getOSPath(char* out, int kind, const char* subPath, size_t outCapacity)
{
    // Shared by all calls that pass a null out, so the next such call overwrites the text handed
    // out before.
    static char sPath[2048];
    if (!out) {
        out = sPath;
        outCapacity = sizeof sPath;
    }
    // With no room even for a NUL, the buffer is returned untouched.
    if (outCapacity == 0)
        return out;
    out[0] = '\0';
    std::string path;
    // A failed lookup leaves path empty and skips the call to back(), which an empty string does
    // not allow.
    if (lookUpFolder(kind, path) && path.back() != '/')
        path += '/';
    if (subPath)
        path += subPath;
    copyWhole(path, out, outCapacity);
    return out;
}

}   // namespace Core::System
