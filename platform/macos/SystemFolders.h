// Where Linux keeps the per-user folders that the code looks up by kind.
#pragma once

#include <string>

namespace MacOS {

enum class FolderKind
{
    kDesktop,                   // the user's desktop
    kLocalApplicationSupport,   // computer-wide on macOS; per-user on Linux (not writable otherwise)
    kUserApplicationSupport
};

// Main thread. True with the folder's absolute path (no trailing "/") when one is found:
// - desktop: $XDG_DESKTOP_DIR, else XDG_DESKTOP_DIR in $XDG_CONFIG_HOME/user-dirs.dirs, else
//   ~/Desktop, each taken only when it is an existing folder; else the home folder;
// - Application Support: $XDG_DATA_HOME, else ~/.local/share, created (mode 0700) when missing.
bool findFolder(FolderKind kind, std::string& path);

// Creates every missing folder of the absolute path, each with mode 0700 (before the umask).
// True when the path is a folder afterwards.
bool makeFolders(const std::string& path);

// The home folder: $HOME when it is absolute, else the password database's entry; "" when
// neither gives one.
std::string homeFolder();
// $XDG_CONFIG_HOME when absolute, else <home>/.config ("" without a home).
std::string configHome();
// $XDG_DATA_HOME when absolute, else <home>/.local/share ("" without a home).
std::string dataHome();

}   // namespace MacOS
