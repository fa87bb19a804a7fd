// The facts about the computer, the user and the host that the support file reports.
#pragma once

#include <ctime>
#include <string>

namespace MacOS {

struct KernelVersion
{
    int major = 0;
    int minor = 0;
    int patch = 0;
};

// Read on the main thread when the support file is written. Tests install their own facts
// (a fixed clock, a made-up host) through setSystemFacts.
class ISystemFacts
{
public:
    virtual ~ISystemFacts() = default;

    virtual std::time_t now() const = 0;
    virtual KernelVersion kernelVersion() const = 0;
    // The distribution's name as os-release gives it; "" when unknown.
    virtual std::string distributionName() const = 0;
    virtual double processorMHz() const = 0;   // 0 when unknown
    virtual double memoryMB() const = 0;
    virtual std::string userFullName() const = 0;
    virtual std::string userLoginName() const = 0;
    // The host process's executable; "" when unknown.
    virtual std::string executablePath() const = 0;
    // The host application's own values under bundle keys ("CFBundleExecutable",
    // "CFBundleIdentifier", "CFBundleShortVersionString"); false for a key it does not have.
    virtual bool hasMainBundle() const = 0;
    virtual bool mainBundleValue(const std::string& key, std::string& value) const = 0;
};

// Linux: the wall clock, uname, /etc/os-release, /proc/cpuinfo, sysconf, the password
// database and /proc/self/exe. A Linux host has no bundle values beyond its executable's name.
class CLinuxSystemFacts : public ISystemFacts
{
public:
    std::time_t now() const override;
    KernelVersion kernelVersion() const override;
    std::string distributionName() const override;
    double processorMHz() const override;
    double memoryMB() const override;
    std::string userFullName() const override;
    std::string userLoginName() const override;
    std::string executablePath() const override;
    bool hasMainBundle() const override;
    bool mainBundleValue(const std::string& key, std::string& value) const override;
};

// The facts in use; never null.
ISystemFacts& systemFacts();
// Installs facts (not owned) and answers the previous ones; null restores the Linux facts.
ISystemFacts* setSystemFacts(ISystemFacts* facts);

}   // namespace MacOS
