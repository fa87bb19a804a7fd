// Where an offered installer may come from and where it is saved.
#pragma once

#include <cstddef>
#include <string>

namespace Pyxle {

struct ServerSettings;

// The longest file name saved, and the name used when nothing of the server's name is left.
constexpr size_t kMaxSavedNameLength = 128;
constexpr const char* kFallbackFileName = "Update Installer";

// The installer's address split for the downloader: true only for "https://" followed by the
// configured host (any letter case) and, if one is given, the configured port, with no user part,
// and a path of at most 255 characters without control characters. The path is everything from
// the first "/" after the host (empty when there is none).
bool splitUpdateURL(const std::string& url, const ServerSettings& server, std::string& host, int& port,
                    std::string& path);

// The last path element of the address (without its query) reduced to a safe base name: only letters, digits,
// ".",
// "-", "_" and blanks are kept, leading dots and blanks are dropped, a longer name is cut to
// kMaxSavedNameLength (its extension kept where it fits), and an empty result becomes
// kFallbackFileName.
std::string safeFileNameFromPath(const std::string& path);

// Writes the bytes into a new file in folder named name (a safe base name), never replacing a
// file: the data goes into a fresh temporary file (mode 0644) that is then renamed to name, or to
// "stem (1).ext", "stem (2).ext"… when the name is taken. savedPath receives the final path.
// False, with nothing left behind, when the folder is missing or anything fails. Any thread.
bool saveAsNewFile(const std::string& folder, const std::string& name, const void* data, size_t length,
                   std::string* savedPath);

}   // namespace Pyxle
