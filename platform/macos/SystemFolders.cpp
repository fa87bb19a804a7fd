// Per-user folders on Linux.
#include "SystemFolders.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MacOS {

namespace {

// The XDG specifications ignore relative paths in their variables.
std::string absoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    // An unset, empty or relative value gives "", so callers need only one test before they fall
    // back.
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string withoutTrailingSlash(std::string path)
{
    // The size check keeps the root folder: "/home/u//" becomes "/home/u", but "/" stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool isFolder(const std::string& path)
{
    struct stat status;
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// XDG_DESKTOP_DIR="$HOME/Desktop" or ="/abs/path" from the user-dirs file; "" when absent.
std::string desktopFromUserDirs(const std::string& home)
{
    const std::string config = configHome();
    if (config.empty())
        return {};
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DESKTOP_DIR=";
    while (std::getline(in, line)) {
        // Matches only at the start of the line, which also passes over lines commented out with
        // "#". The first match decides, even when its value turns out to be unusable.
        if (line.rfind(key, 0) != 0)
            continue;
        std::string value = line.substr(key.size());
        // The length check comes first because a lone quote is both front and back, and size() - 2
        // below would then wrap around.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            return {};
        value = value.substr(1, value.size() - 2);
        // Only a leading $HOME is expanded: with home "/home/u", "$HOME/Desktop" becomes
        // "/home/u/Desktop".
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        return value.size() > 0 && value[0] == '/' ? value : std::string();
    }
    return {};
}

}   // namespace

bool makeFolders(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return false;
    // The search starts at 1 to skip the leading slash, which would give an empty prefix. For
    // "/a/b" the prefixes are "/a" and then, when no slash is left, the whole path.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // EEXIST is also reported for a plain file, so only this check proves that the path ended up
    // as a folder.
    return isFolder(path);
}

std::string homeFolder()
{
    std::string home = absoluteVariable("HOME");
    if (home.empty()) {
        // The entry lives in storage owned by the C library that a later lookup may overwrite, so
        // the path is copied at once.
        if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
            home = entry->pw_dir;
    }
    return withoutTrailingSlash(home);
}

std::string configHome()
{
    std::string config = absoluteVariable("XDG_CONFIG_HOME");
    if (config.empty()) {
        const std::string home = homeFolder();
        if (home.empty())
            return {};
        config = home + "/.config";
    }
    return withoutTrailingSlash(config);
}

std::string dataHome()
{
    std::string data = absoluteVariable("XDG_DATA_HOME");
    if (data.empty()) {
        const std::string home = homeFolder();
        if (home.empty())
            return {};
        data = home + "/.local/share";
    }
    return withoutTrailingSlash(data);
}

bool findFolder(FolderKind kind, std::string& path)
{
    path.clear();
    if (kind == FolderKind::kDesktop) {
        const std::string home = homeFolder();
        // All candidates are built before the first is tested, so the user-dirs file is read even
        // when the variable is set. Candidates that could not be determined are "" and fail
        // isFolder.
        for (const std::string& candidate : {withoutTrailingSlash(absoluteVariable("XDG_DESKTOP_DIR")),
                                             withoutTrailingSlash(desktopFromUserDirs(home)),
                                             home.empty() ? std::string() : home + "/Desktop", home}) {
            if (isFolder(candidate)) {
                path = candidate;
                return true;
            }
        }
        return false;
    }
    // Both Application Support kinds: the one per-user data folder.
    const std::string data = dataHome();
    // Creating the folder is part of the lookup; on failure path stays empty from the clear above.
    if (data.empty() || !makeFolders(data))
        return false;
    path = data;
    return true;
}

}   // namespace MacOS
