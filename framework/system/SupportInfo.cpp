// The support-information file.
#include "SupportInfo.h"

#include "ISystemFacts.h"
#include "OSPath.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

// Collects facts about the system, the host and the product as text and writes them to a file on
// the desktop. getSystemInfo and getHostInfo each assemble their lines in a CBoundedText and
// return a malloc copy, which the matching free function releases. dumpSupportFileToDesktop builds
// the product text, finds the desktop and the local time, then fetches the two texts, writes them
// all and frees them. Clock, hardware, user and bundle data come from MacOS::systemFacts.
const char platformStr[] = "Linux_64";

namespace {

constexpr size_t kLineCapacity = 256;
constexpr size_t kTextCapacity = 32768;
constexpr size_t kNameCapacity = 256;   // user and bundle names: at most 255 bytes
constexpr size_t kExecutableCapacity = 2048;

// A text assembled from lines of at most 255 characters each and at most 32767 in all; what
// does not fit is cut off.
class CBoundedText
{
public:
    void appendLine(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char line[kLineCapacity];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(line, sizeof line, format, arguments);
        va_end(arguments);
        // The room left is 32767 minus the present size, and it cannot wrap around because the
        // size is held to 32767 here. With 32700 characters stored, at most 67 more are taken.
        mText.append(line, std::min(std::strlen(line), kTextCapacity - 1 - mText.size()));
    }

    // Hands out a malloc copy because the free functions use std::free. The answer is null when
    // memory runs out, and the caller must release the copy.
    char* release() const
    {
        char* text = static_cast<char*>(std::malloc(mText.size() + 1));
        if (text)
            std::memcpy(text, mText.c_str(), mText.size() + 1);
        return text;
    }

private:
    std::string mText;
};

// The capacity counts a NUL, as for a char buffer: a 300-byte text with capacity 256 is cut to 255
// bytes.
std::string cut(std::string text, size_t capacity)
{
    if (text.size() >= capacity)
        text.resize(capacity - 1);
    return text;
}

// Uses localtime_r, which fills the caller's struct, so no static buffer is shared. False when the
// time cannot be converted.
bool localTime(std::tm& fields)
{
    const std::time_t now = MacOS::systemFacts().now();
    return localtime_r(&now, &fields) != nullptr;
}

std::string bundleValue(const MacOS::ISystemFacts& facts, const char* key)
{
    std::string value;
    if (!facts.mainBundleValue(key, value))
        return "unknown";
    return cut(value, kNameCapacity);
}

}   // namespace

char* getSystemInfo()
{
    const MacOS::ISystemFacts& facts = MacOS::systemFacts();
    std::tm now;
    if (!localTime(now))
        return nullptr;
    CBoundedText text;
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted; a tm_mon of 0 prints as 01.
    text.appendLine("%04d-%02d-%02d %02d:%02d:%02d\n\n", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
                    now.tm_hour, now.tm_min, now.tm_sec);
    text.appendLine("-\n- System\n-\n\n");
    const MacOS::KernelVersion kernel = facts.kernelVersion();
    const std::string distribution = facts.distributionName();
    // Without a distribution name the brackets are left out too.
    if (distribution.empty())
        text.appendLine("Linux %d.%d.%d\n\n", kernel.major, kernel.minor, kernel.patch);
    else
        text.appendLine("Linux %d.%d.%d (%s)\n\n", kernel.major, kernel.minor, kernel.patch,
                        distribution.c_str());
    // Two significant digits: 3480 MHz prints as 3.5 GHz.
    text.appendLine("Processor  : %.2g GHz\n", facts.processorMHz() / 1000.0);
    text.appendLine("Installed memory (RAM): %.2g GB\n", facts.memoryMB() / 1024.0);
    // The temporary strings behind c_str() live until the whole call has ended, so the pointers
    // hold while the line is formatted.
    text.appendLine("\nUser       : %s (%s)\n", cut(facts.userFullName(), kNameCapacity).c_str(),
                    cut(facts.userLoginName(), kNameCapacity).c_str());
    return text.release();
}

void freeSystemInfo(char* info)
{
    std::free(info);
}

char* getHostInfo(int maxBlockSize, float sampleRate, const char* interfaceName)
{
    const MacOS::ISystemFacts& facts = MacOS::systemFacts();
    CBoundedText text;
    text.appendLine("\n-\n- Host\n-\n\n");
    // Cut before "/Contents", so that a path inside an application bundle names the bundle.
    std::string executable = cut(facts.executablePath(), kExecutableCapacity);
    if (const size_t contents = executable.find("/Contents"); contents != std::string::npos)
        executable.resize(contents);
    text.appendLine("Executable : %s\n\n", executable.c_str());
    text.appendLine("VERSIONINFO\n");
    if (facts.hasMainBundle()) {
        text.appendLine("Name       : %s\nVendor     : %s\nVersion    : %s\n",
                        bundleValue(facts, "CFBundleExecutable").c_str(),
                        bundleValue(facts, "CFBundleIdentifier").c_str(),
                        bundleValue(facts, "CFBundleShortVersionString").c_str());
    } else {
        text.appendLine("not available!\n\n");
    }
    // The rate is printed without decimals, so a fraction of a hertz is rounded away.
    text.appendLine("MaxBufSize : %i\nSamplerate : %.0f\nInterface  : %s\n\n", maxBlockSize,
                    double(sampleRate), interfaceName ? interfaceName : "unknown");
    return text.release();
}

void freeHostInfo(char* info)
{
    std::free(info);
}

// Each early return comes before anything needs freeing. Only a missing system text stops the
// dump; a missing host text is left out and the rest is still written.
void dumpSupportFileToDesktop(const char* product, float sampleRate, long maxBlockSize, const char* version,
                              const char* interfaceName, const char* extraText1, const char* extraText2)
{
    const std::string productName = product ? product : "";
    std::string productText = "-\n- Product\n-\n\n";
    productText += "Vendor     : Ostrander Sound / dornvale Audio\n";
    productText += "Product    : " + productName + "\n";
    productText += std::string("Version    : ") + (version ? version : "") + "\n";
    productText += std::string("Platform   : ") + platformStr + "\n";
    productText += "\n";

    // The lookup gives up on folders over 259 bytes, so this buffer has ample room.
    char desktop[2048];
    getOSPath(desktop, kOSPathDesktop, nullptr, sizeof desktop);
    if (desktop[0] == '\0')
        return;

    std::tm now;
    if (!localTime(now))
        return;
    char date[64];
    // Underscores stand in for the colons of the time, since this text becomes part of a file
    // name.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d_%02d_%02d", now.tm_year + 1900, now.tm_mon + 1,
                  now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);

    char* systemInfo = getSystemInfo();
    if (!systemInfo)
        return;
    char* hostInfo = getHostInfo(int(maxBlockSize), sampleRate, interfaceName);

    // The desktop path ends in "/" already.
    const std::string path = std::string(desktop) + productName + "_support_" + date + ".txt";
    // An existing file of that name is emptied first, so a second dump within the same second
    // replaces the first.
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fputs(systemInfo, file);
        if (hostInfo)
            std::fputs(hostInfo, file);
        std::fputs(productText.c_str(), file);
        if (extraText1)
            std::fputs(extraText1, file);
        if (extraText2)
            std::fputs(extraText2, file);
        std::fclose(file);
    }
    // Reached whether or not the file could be opened; hostInfo may be null here, which std::free
    // accepts.
    freeSystemInfo(systemInfo);
    freeHostInfo(hostInfo);
}
