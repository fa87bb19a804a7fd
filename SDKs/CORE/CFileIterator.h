// Lists the items of one folder, one level deep.
#pragma once

#include <cstddef>

// Names come in the order the file system delivers them. Names beginning with "." are never
// listed (on Linux that is what makes an item invisible, whatever the flags say); a folder's
// name is given with a leading "/". A name that would not fit the 260-byte output (with its
// "/" and NUL) is skipped rather than cut, so every listed name can be opened. The listing
// opens lazily on the first findNext() and cannot be restarted. One thread at a time.
class CFileIterator
{
public:
    static constexpr size_t kMaxName = 260;

    CFileIterator(const char* folder, bool unused, int flags);
    ~CFileIterator();

    CFileIterator(const CFileIterator&) = delete;
    CFileIterator& operator=(const CFileIterator&) = delete;

    // Writes the next name into out (at least kMaxName bytes); false when none is left or the
    // folder cannot be listed.
    bool findNext(char* out);
    // Ends the listing and forgets it: findNext answers false from then on. Calling it again, or
    // before the listing was opened, does nothing more.
    void findClose();

private:
    char mFolder[kMaxName];
    int mFlags;
    void* mIterator = nullptr;
    bool mFolderFits = true;
    bool mFinished = false;
};
