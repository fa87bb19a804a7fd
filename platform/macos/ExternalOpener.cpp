// Opening web addresses and folders through xdg-open.
#include "ExternalOpener.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>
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

namespace {

// The program's file: as given when it holds a "/", else the first executable of that name on
// PATH; "" when there is none.
std::string findProgram(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0 ? program : std::string();
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// Starts argv[0] and waits for it; true when it ran and exited with 0.
bool runToCompletion(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}   // namespace

bool openWithDefaultHandler(const std::string& target)
{
    const std::string opener = findProgram(gOpenerProgram);
    if (opener.empty())
        return false;
    // An opener may wait for the program it starts (a browser run in the foreground): it runs
    // detached, through setsid's fork, so the UI thread waits only for setsid, which returns at
    // once, and the opener is reaped outside the host's process (no zombie left behind).
    const std::string detacher = findProgram("setsid");
    if (detacher.empty())
        return runToCompletion({opener, target});
    return runToCompletion({detacher, "--fork", opener, target});
}

void setOpenerProgram(const char* program)
{
    gOpenerProgram = program ? program : "xdg-open";
}

}   // namespace MacOS
