// Opening web addresses and folders through xdg-open.
#include "ExternalOpener.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace MacOS {

namespace {

std::string gOpenerProgram = "xdg-open";

}   // namespace

bool isWebAddress(const char* text)
{
    if (!text)
        return false;
    size_t schemeLength = 0;
    if (strncasecmp(text, "https://", 8) == 0)
        schemeLength = 8;
    else if (strncasecmp(text, "http://", 7) == 0)
        schemeLength = 7;
    else
        return false;
    const char* host = text + schemeLength;
    if (*host == '\0' || *host == '/' || *host == '?' || *host == '#')
        return false;
    for (const char* at = text; *at; ++at) {
        const unsigned char c = static_cast<unsigned char>(*at);
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

bool openWithDefaultHandler(const std::string& target)
{
    std::string program = gOpenerProgram;
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void setOpenerProgram(const char* program)
{
    gOpenerProgram = program ? program : "xdg-open";
}

}   // namespace MacOS
