// Web addresses and folders through the desktop's opener.
#include "SystemOpen.h"

#include "ExternalOpener.h"

#include <string>
#include <unistd.h>

namespace Core::System {

// Passes targets to the desktop's default handler: showURL lets through web addresses only, while
// runProcess also takes paths and makes relative ones absolute first.
void showURL(const char* url)
{
    if (MacOS::isWebAddress(url))
        MacOS::openWithDefaultHandler(url);
}

}   // namespace Core::System

int runProcess(const char* target)
{
    if (!target || target[0] == '\0')
        return 0;
    std::string argument = target;
    if (!MacOS::isWebAddress(target) && argument[0] != '/') {
        char folder[4096];
        // When the working folder cannot be read into the buffer, nothing is opened.
        if (!getcwd(folder, sizeof folder))
            return 0;
        argument = std::string(folder) + "/" + argument;
    }
    MacOS::openWithDefaultHandler(argument);
    return 0;
}
