// Per-user preference domains as key/value files.
#include "CPreferenceDomain.h"

#include "SystemFolders.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MacOS {

namespace {

// File layout: a first line naming the format, then one "key<TAB>value" line per entry, both
// escaped so that any text survives (backslash, tab, newline, carriage return).
const char kFormatLine[] = "tarsis-preferences 1";

// Leaves no raw tab or line break in the result, so those bytes can separate fields and entries in
// the file. A backslash is doubled, which keeps a literal backslash followed by t distinct from an
// escaped tab.
std::string escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Reverses escape. Fails on a backslash at the end or before an unknown letter; out may then hold
// part of the text.
bool unescape(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

using Values = std::map<std::string, std::string>;

// Reads what it can: a line that does not parse is skipped, a missing file is empty.
Values readValues(const std::string& path)
{
    Values values;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // A file with another first line is treated as holding no values.
    if (!std::getline(in, line) || line != kFormatLine)
        return values;
    while (std::getline(in, line)) {
        // The first raw tab is the separator, because escape turns tabs inside keys and values
        // into two characters.
        const size_t tab = line.find('\t');
        std::string key, value;
        if (tab == std::string::npos || !unescape(line.substr(0, tab), key) ||
            !unescape(line.substr(tab + 1), value) || key.empty())
            continue;
        // When a key occurs twice, the later line wins.
        values[key] = value;
    }
    return values;
}

bool writeValuesAtomically(const std::string& path, const Values& values)
{
    std::ostringstream text;
    text << kFormatLine << '\n';
    for (const auto& [key, value] : values)
        text << escape(key) << '\t' << escape(value) << '\n';
    const std::string bytes = text.str();

    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system and replaces the old file in one step. mkstemp fills in the six X characters in
    // place.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool isWritten = true;
    for (size_t done = 0; isWritten && done < bytes.size();) {
        // write may take fewer bytes than asked, so the loop goes on from done; an interrupted
        // call is simply repeated.
        const ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        isWritten = count > 0;
        done += isWritten ? size_t(count) : 0;
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    isWritten = isWritten && fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is closed even after a failed
    // write.
    isWritten = close(fd) == 0 && isWritten;
    if (!isWritten || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Holds an exclusive lock on the domain's lock file for its lifetime.
class CDomainLock
{
public:
    explicit CDomainLock(const std::string& path)
    {
        // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor and with it
        // the lock.
        mFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (mFd < 0)
            return;
        int result;
        // Waits until the lock is free, and starts again when a signal interrupts the wait.
        while ((result = flock(mFd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (result != 0) {
            close(mFd);
            // Marks the lock as not held and keeps the destructor from closing the descriptor
            // again.
            mFd = -1;
        }
    }
    ~CDomainLock()
    {
        if (mFd >= 0)
            close(mFd);   // releases the lock
    }
    CDomainLock(const CDomainLock&) = delete;
    CDomainLock& operator=(const CDomainLock&) = delete;

    bool isHeld() const { return mFd >= 0; }

private:
    int mFd = -1;
};

}   // namespace

CPreferenceDomain::CPreferenceDomain(std::string domain) : mDomain(std::move(domain))
{}

bool CPreferenceDomain::isUsable() const
{
    // The name becomes part of a path: a slash would lead into another folder, and an embedded
    // zero would cut the path short in C calls.
    return !mDomain.empty() && mDomain[0] != '.' && mDomain.find('/') == std::string::npos &&
           mDomain.find('\0') == std::string::npos;
}

std::string CPreferenceDomain::getFilePath() const
{
    const std::string config = configHome();
    if (!isUsable() || config.empty())
        return {};
    return config + "/" + mDomain + ".prefs";
}

bool CPreferenceDomain::setValue(const std::string& key, const std::string& value)
{
    const std::string path = getFilePath();
    if (path.empty() || key.empty())
        return false;
    // Opening the lock file creates the file but not its folders, so these must exist first.
    if (!makeFolders(configHome()))
        return false;

    // Taken before the read and held past the rename, so no other writer's change falls in
    // between. It is a separate file because the rename replaces the data file, and a lock on that
    // would stay with the old one.
    CDomainLock lock(path + ".lock");
    if (!lock.isHeld())
        return false;
    Values values = readValues(path);
    values[key] = value;
    return writeValuesAtomically(path, values);
}

bool CPreferenceDomain::copyValue(const std::string& key, std::string& value) const
{
    const std::string path = getFilePath();
    if (path.empty())
        return false;
    const Values values = readValues(path);
    const auto found = values.find(key);
    // value is left untouched when the key is missing.
    if (found == values.end())
        return false;
    value = found->second;
    return true;
}

}   // namespace MacOS
