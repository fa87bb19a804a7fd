// Lookup of the system folders by kind: the desktop and the Application Support folders.
#pragma once

#include <cstddef>

// Folder kinds. On Linux both Application Support kinds are the per-user data folder
// ($XDG_DATA_HOME): a computer-wide one is not writable there.
enum OSPathKind : int
{
    kOSPathDesktop = 0,
    kOSPathLocalApplicationSupport = 1,
    kOSPathSharedApplicationSupport = 2,
    kOSPathUserApplicationSupport = 3
};

// Clears out, then writes the folder of kind with a trailing "/" ("\" turned into "/") and
// subPath (when given) after it. out stays empty for an unknown kind, a failed lookup, a
// folder path of more than 259 bytes, or a result that does not fit outCapacity bytes with
// its NUL (a path is never cut). Main thread.
void getOSPath(char* out, int kind, const char* subPath, size_t outCapacity);

namespace Core::System {

// The same lookup without turning "\" into "/", and subPath is appended also when the lookup
// gave nothing (the answer is then subPath alone). Writes into out (outCapacity bytes), or
// into its own static 2048-byte buffer when out is null (one caller at a time); answers the
// buffer used, empty when the result does not fit.
const char* getOSPath(char* out, int kind, const char* subPath, size_t outCapacity);

}   // namespace Core::System
