// Where an offered installer may come from and where it is saved.
#include "DownloadTarget.h"

#include "PyxleSettings.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Pyxle {

namespace {

constexpr size_t kMaxPathLength = 255;
// Copy 0 is the plain name, so up to 1001 names are tried before saving fails.
constexpr int kMaxNameCopies = 1000;

// Tests plain ASCII ranges, independent of the locale. "/" and every byte of a multi-byte UTF-8
// character fail the test.
bool isSafeNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_' || c == ' ';
}

bool writeAll(int fd, const char* data, size_t length)
{
    // write may take fewer bytes than asked, so the loop moves on by what was taken. An
    // interrupted call is repeated; a result of 0 counts as failure, which keeps the loop from
    // spinning.
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        length -= size_t(written);
    }
    return true;
}

// Renames without replacing; false with errno EEXIST when the target exists.
bool renameWithoutReplacing(const std::string& from, const std::string& to)
{
    // The kernel checks for the target and renames in one step, so a file created meanwhile by
    // another process is not replaced.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // EINVAL and ENOSYS mean the flag or the call is not supported, and the hard link is tried
    // instead. Other errors, EEXIST among them, stay in errno for saveAsNewFile.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without the flag: a hard link fails on an existing name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) {
        // errno is now link's, so a taken name reads as EEXIST here too.
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

std::string numberedName(const std::string& name, int copy)
{
    if (copy == 0) {
        return name;
    }
    // Only the last dot counts: copy 1 of "a.tar.gz" is "a.tar (1).gz". A dot in first place
    // starts no extension.
    const size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    return stem + " (" + std::to_string(copy) + ")" + extension;
}

}   // namespace

// host, port and path may already be written when the answer is false, so callers may use them
// only after true.
bool splitUpdateURL(const std::string& url, const ServerSettings& server, std::string& host, int& port,
                    std::string& path)
{
    static const std::string kScheme = "https://";
    if (url.size() < kScheme.size() || strncasecmp(url.c_str(), kScheme.c_str(), kScheme.size()) != 0) {
        return false;
    }
    const size_t authorityStart = kScheme.size();
    const size_t slash = url.find('/', authorityStart);
    const std::string authority =
        url.substr(authorityStart, slash == std::string::npos ? std::string::npos : slash - authorityStart);
    path = slash == std::string::npos ? std::string() : url.substr(slash);
    if (authority.find('@') != std::string::npos || path.size() > kMaxPathLength) {
        return false;
    }
    // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and be
    // refused as control characters.
    for (const char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    const size_t colon = authority.rfind(':');
    host = authority.substr(0, colon);
    port = 443;
    if (colon != std::string::npos) {
        // At most five digits keep std::stoi within int. The number needs no range check of its
        // own, because it must equal the configured port below.
        const std::string digits = authority.substr(colon + 1);
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        port = std::stoi(digits);
    }
    // An address without a port stands for 443, so a server configured on 8443 matches only when
    // the address says ":8443". An empty configured host refuses every address.
    return !host.empty() && !server.host.empty() && strcasecmp(host.c_str(), server.host.c_str()) == 0 &&
           port == server.port;
}

std::string safeFileNameFromPath(const std::string& path)
{
    // The query goes first, because it may hold a "/" of its own. Percent codes are not decoded:
    // "/files/My%20App.run?x=1" ends as "My20App.run".
    const std::string withoutQuery = path.substr(0, path.find_first_of("?#"));
    const size_t slash = withoutQuery.rfind('/');
    const std::string last = slash == std::string::npos ? withoutQuery : withoutQuery.substr(slash + 1);
    std::string name;
    for (const char c : last) {
        // The test for an empty name drops dots and blanks only at the start, so ".." leaves
        // nothing and ends as the fallback name.
        if (isSafeNameCharacter(c) && !(name.empty() && (c == '.' || c == ' '))) {
            name.push_back(c);
        }
    }
    if (name.size() > kMaxSavedNameLength) {
        const size_t dot = name.rfind('.');
        const size_t extensionLength = dot == std::string::npos ? 0 : name.size() - dot;
        // The length includes the dot: a 200-character name ending in ".run" keeps its first 124
        // characters plus those 4, 128 in all. An extension of 16 or more is cut like the rest.
        if (extensionLength > 0 && extensionLength < 16) {
            name = name.substr(0, kMaxSavedNameLength - extensionLength) + name.substr(dot);
        } else {
            name.resize(kMaxSavedNameLength);
        }
    }
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return name.empty() ? std::string(kFallbackFileName) : name;
}

bool saveAsNewFile(const std::string& folder, const std::string& name, const void* data, size_t length,
                   std::string* savedPath)
{
    struct stat folderStatus
    {};
    if (folder.empty() || name.empty() || ::stat(folder.c_str(), &folderStatus) != 0 ||
        !S_ISDIR(folderStatus.st_mode)) {
        return false;
    }
    const std::string base = folder.back() == '/' ? folder : folder + "/";
    std::string temporaryName = base + ".download-XXXXXX";
    // mkostemp writes the chosen name over the X's, so it needs a writable, null-terminated
    // buffer. The file lies in the target folder because a rename cannot cross file systems.
    std::vector<char> pattern(temporaryName.begin(), temporaryName.end());
    pattern.push_back('\0');
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    temporaryName = pattern.data();
    // mkostemp creates the file readable by its owner only, hence the fchmod. fsync comes before
    // the rename, so the final name does not appear before the data has been flushed.
    bool written =
        ::fchmod(fd, 0644) == 0 && writeAll(fd, static_cast<const char*>(data), length) && ::fsync(fd) == 0;
    // close stands first, so the descriptor is closed even after a failed write, and its own error
    // counts too.
    written = (::close(fd) == 0) && written;
    if (written) {
        for (int copy = 0; copy <= kMaxNameCopies; ++copy) {
            const std::string target = base + numberedName(name, copy);
            if (renameWithoutReplacing(temporaryName, target)) {
                if (savedPath) {
                    *savedPath = target;
                }
                return true;
            }
            // Only a taken name is worth another number; any other error ends the search, and the
            // temporary file is removed below.
            if (errno != EEXIST) {
                break;
            }
        }
    }
    ::unlink(temporaryName.c_str());
    return false;
}

}   // namespace Pyxle
