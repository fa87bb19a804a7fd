// Folder listing on opendir/readdir.
#include "CFileIterator.h"

#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

// Walks one directory with readdir and hands out one usable name per call. The constructor only
// stores the folder; the first findNext() opens it, and the handle stays in mIterator between
// calls. mFinished is set at the end of the listing, on a failed open and by findClose(), and it
// blocks any reopening.
CFileIterator::CFileIterator(const char* folder, bool, int flags) : mFlags(flags)
{
    mFolder[0] = '\0';
    const char* source = folder ? folder : "";
    const size_t length = strnlen(source, kMaxName);
    // A cut folder path would list another folder: such an iterator lists nothing.
    mFolderFits = length < kMaxName;
    if (mFolderFits) {
        std::memcpy(mFolder, source, length + 1);
    }
}

CFileIterator::~CFileIterator()
{
    findClose();
}

void CFileIterator::findClose()
{
    if (mIterator) {
        closedir(static_cast<DIR*>(mIterator));
        mIterator = nullptr;
    }
    mFinished = true;
}

bool CFileIterator::findNext(char* out)
{
    if (!out || mFinished || !mFolderFits) {
        return false;
    }
    if (!mIterator) {
        mIterator = opendir(mFolder[0] ? mFolder : ".");
        if (!mIterator) {
            mFinished = true;
            return false;
        }
    }
    (void)mFlags;   // no invisible flag exists beside the leading "."
    while (dirent* entry = readdir(static_cast<DIR*>(mIterator))) {
        const char* name = entry->d_name;
        if (name[0] == '.') {
            continue;
        }
        bool isFolder = entry->d_type == DT_DIR;
        // Some file systems do not report a type, and a link reports only itself. stat settles
        // both by looking at the target, so a link to a folder is listed as a folder.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            std::string full = std::string(mFolder) + "/" + name;
            struct stat status
            {};
            isFolder = stat(full.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        }
        // Counts the "/" and the NUL: folder "ab" needs 2 + 1 + 1 = 4 bytes.
        const size_t needed = std::strlen(name) + (isFolder ? 1 : 0) + 1;
        if (needed > kMaxName) {
            continue;
        }
        char* at = out;
        if (isFolder) {
            *at++ = '/';
        }
        std::memcpy(at, name, std::strlen(name) + 1);
        return true;
    }
    mFinished = true;
    return false;
}
