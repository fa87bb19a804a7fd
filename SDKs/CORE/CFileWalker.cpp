// Folder scan by extension on the folder iterator.
#include "CFileWalker.h"

#include "CFileIterator.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace qAudio {

namespace {

// Sorts the entries of one folder into a file list and a folder list. The constructor derives the
// extension filter from the pattern and runs update(), which empties both lists and calls scan();
// scan() pulls names from a CFileIterator until none is left. The null-tolerant copy here lets
// folder and pattern be null, which then act as empty texts.
std::string plain(const char* text)
{
    return text ? std::string(text) : std::string();
}

// From the last dot of the name on, lower case; empty when the name has no dot.
std::string lowerExtension(const std::string& name)
{
    // Only the last dot counts: "a.tar.GZ" gives ".gz".
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return {};
    }
    std::string extension = name.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}   // namespace

CFileWalker::CFileWalker(const char* folder, const char* pattern, long flags)
    : mBaseDir(plain(folder)), mPattern(plain(pattern)), mFlags(flags)
{
    // Any other pattern is reduced to its extension, so the text before the last dot has no
    // effect; "*" has no dot and matches only files without one.
    mAllFiles = mPattern == "*.*";
    mExtension = String(lowerExtension(mPattern.str()));
    update();
}

void CFileWalker::setBaseDir(const char* folder)
{
    mBaseDir = String(plain(folder));
}

void CFileWalker::update()
{
    mFiles.clear();
    mFolders.clear();
    scan();
}

void CFileWalker::scan()
{
    std::replace(mBaseDir.str().begin(), mBaseDir.str().end(), '\\', '/');
    CFileIterator iterator(mBaseDir.c_str(), false, 0);
    char name[1024];
    while (iterator.findNext(name)) {
        if (name[0] == '\0') {
            continue;
        }
        if (name[0] == '/') {
            // Drops the "/" the iterator puts in front of folder names.
            mFolders.add(name + 1);
            continue;
        }
        const std::string file(name);
        if (!mAllFiles && lowerExtension(file) != mExtension.str()) {
            continue;
        }
        if (mFlags & kNamesWithoutExtension) {
            const size_t dot = file.rfind('.');
            // Without a dot, rfind gives npos and substr keeps the whole name.
            mFiles.add(file.substr(0, dot).c_str());
        } else {
            mFiles.add(name);
        }
    }
    iterator.findClose();
}

}   // namespace qAudio
