// Questions asked before a file is deleted or overwritten.
#include "FileDialogs.h"

#include "FilePaths.h"
#include "MessageBox.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

// The name without folder and extension, copied at once: getFileName answers in a static buffer.
std::string fileNameOf(const char* path)
{
    return getFileName(path);
}

}   // namespace

bool askForDelete(const char* path, bool showPath, Meruv::CFrame*)
{
    const char* safePath = path ? path : "";
    const std::string name = fileNameOf(safePath);
    char text[kFileDialogTextCapacity];
    if (showPath)
        std::snprintf(text, sizeof text, "Do you really want to delete \"%s\" ?\n(%s)", name.c_str(),
                      safePath);
    else
        std::snprintf(text, sizeof text, "Do you really want to delete \"%s\" ?", name.c_str());
    // The finished text is shown as text, never used as a format.
    return ShowMessageBox(kMessageBoxCancelOk, "Warning!", text) == 1;
}

bool askForOverwrite(const char* path, bool showPath, Meruv::CFrame*)
{
    struct stat status;
    if (!path || stat(path, &status) != 0)
        return true;
    const std::string name = fileNameOf(path);
    char text[kFileDialogTextCapacity];
    if (showPath)
        std::snprintf(text, sizeof text, "File \"%s\" alread Exists, overwrite ?\n(%s)", name.c_str(), path);
    else
        std::snprintf(text, sizeof text, "Preset \"%s\" already exists, overwrite?", name.c_str());
    return ShowMessageBox(kMessageBoxCancelOk, "Preset Exists", text) == 1;
}
