// qAudio::CFileWalker: the files of one folder that match a pattern's extension, and its sub-folders.
#pragma once

#include "StringList.h"
#include "qAudioString.h"

namespace qAudio {

// Lists one folder, no deeper: its sub-folders, and its files whose extension (from the last dot,
// any letter case) equals the pattern's ("*.fingerprint" takes "a.Fingerprint"); the pattern "*.*"
// takes every file. Both lists keep the order the folder listing gives (no sorting); names starting
// with "." are never listed. Folder, pattern and names are plain text, never formats. A folder that
// cannot be listed gives two empty lists.
//
// Main thread; the lists belong to the walker and change with each scan.
class CFileWalker
{
public:
    // flags bit: file names without folder and extension ("a" for "a.fingerprint").
    static constexpr long kNamesWithoutExtension = 1;

    // Stores the settings and scans the folder once.
    CFileWalker(const char* folder, const char* pattern, long flags);

    CFileWalker(const CFileWalker&) = delete;
    CFileWalker& operator=(const CFileWalker&) = delete;

    // Another folder for the next update(); does not scan.
    void setBaseDir(const char* folder);
    // Empties both lists and scans the folder again.
    void update();

    // Valid until the next scan or the walker's end.
    const StringList* getFiles() const { return &mFiles; }
    const StringList* getFolders() const { return &mFolders; }

private:
    void scan();

    String mBaseDir;
    String mPattern;
    String mExtension;   // the pattern's, lower case, with its dot; empty when it has none
    bool mAllFiles = false;
    StringList mFiles;
    StringList mFolders;
    long mFlags;
};

}   // namespace qAudio
