// System facts on Linux.
#include "ISystemFacts.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace MacOS {

namespace {

// Answers questions about the machine, the user and the running program from Linux system calls
// and text files. Callers reach the answers through systemFacts, which returns whatever object
// gFacts points to: this default one, or a replacement set through setSystemFacts. Each method
// reads its source anew, and where a source gives nothing the text and number lookups fall back to
// an empty string or 0.
CLinuxSystemFacts gLinuxFacts;
ISystemFacts* gFacts = &gLinuxFacts;

const passwd* currentUser()
{
    // The result lies in storage that a later lookup may overwrite, so callers copy the fields at
    // once. It is null when the user has no entry.
    return getpwuid(getuid());
}

}   // namespace

std::time_t CLinuxSystemFacts::now() const
{
    return std::time(nullptr);
}

KernelVersion CLinuxSystemFacts::kernelVersion() const
{
    KernelVersion version;
    utsname names;
    // Parsing stops at the first mismatch: "6.8.0-45-generic" gives 6, 8 and 0, and a field not
    // reached keeps its initial value.
    if (uname(&names) == 0)
        std::sscanf(names.release, "%d.%d.%d", &version.major, &version.minor, &version.patch);
    return version;
}

std::string CLinuxSystemFacts::distributionName() const
{
    // The second path is used when the first is absent or has no PRETTY_NAME line.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("PRETTY_NAME=", 0) != 0)
                continue;
            std::string value = line.substr(12);
            // The size check keeps a lone quote from counting as both the opening and the closing
            // one.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

double CLinuxSystemFacts::processorMHz() const
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        double mhz = 0;
        // "cpu MHz<tabs>: 2400.000"; a blank in the format matches any run of blanks.
        if (std::sscanf(line.c_str(), "cpu MHz : %lf", &mhz) == 1)
            return mhz;
    }
    // Processors that do not list their clock there may give their highest one in kHz.
    std::ifstream maximum("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    double khz = 0;
    if (maximum >> khz)
        return khz / 1000.0;
    return 0;
}

double CLinuxSystemFacts::memoryMB() const
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Multiplied as doubles, since the byte count may not fit a 32-bit long. 4194304 pages of 4096
    // bytes give 16384.
    return double(pages) * double(pageSize) / (1024.0 * 1024.0);
}

std::string CLinuxSystemFacts::userFullName() const
{
    const passwd* user = currentUser();
    if (!user || !user->pw_gecos)
        return {};
    std::string gecos = user->pw_gecos;
    // Without a comma, find returns npos and the whole text is kept.
    return gecos.substr(0, gecos.find(','));   // the full name is the first field
}

std::string CLinuxSystemFacts::userLoginName() const
{
    const passwd* user = currentUser();
    return user && user->pw_name ? std::string(user->pw_name) : std::string();
}

std::string CLinuxSystemFacts::executablePath() const
{
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

bool CLinuxSystemFacts::hasMainBundle() const
{
    return !executablePath().empty();
}

bool CLinuxSystemFacts::mainBundleValue(const std::string& key, std::string& value) const
{
    if (key != "CFBundleExecutable")
        return false;
    const std::string path = executablePath();
    if (path.empty())
        return false;
    value = path.substr(path.rfind('/') + 1);
    return true;
}

ISystemFacts& systemFacts()
{
    return *gFacts;
}

ISystemFacts* setSystemFacts(ISystemFacts* facts)
{
    ISystemFacts* previous = gFacts;
    // Null brings back the Linux facts. The object is not owned here and must outlive its use; the
    // returned pointer lets a caller restore the earlier one.
    gFacts = facts ? facts : &gLinuxFacts;
    return previous;
}

}   // namespace MacOS
