// Points HOME and the XDG folders at a fresh folder of the build tree for one test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

namespace TestSupport {

// Creates <binary dir>/homes/<name>-<pid> (emptied first) with a Desktop folder, and sets HOME,
// XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_DESKTOP_DIR into it; the old values come back on
// destruction, and the folder is removed. CTest runs each test in its own process, often several
// of one executable at once, so the process id keeps their folders apart.
class TemporaryHome
{
public:
    TemporaryHome(const std::string& binaryDir, const std::string& name)
        : mRoot(std::filesystem::path(binaryDir) / "homes" / (name + "-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot / "Desktop");
        set("HOME", mRoot.string());
        set("XDG_CONFIG_HOME", (mRoot / ".config").string());
        set("XDG_DATA_HOME", (mRoot / ".local/share").string());
        set("XDG_DESKTOP_DIR", (mRoot / "Desktop").string());
    }

    ~TemporaryHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
        for (const auto& [name, value] : mSaved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const std::filesystem::path& root() const { return mRoot; }
    std::filesystem::path desktop() const { return mRoot / "Desktop"; }
    std::filesystem::path configHome() const { return mRoot / ".config"; }
    std::filesystem::path dataHome() const { return mRoot / ".local/share"; }

    // Sets (or with null, removes) a variable; restored on destruction.
    void set(const char* name, const std::optional<std::string>& value)
    {
        if (!mSaved.count(name)) {
            const char* old = std::getenv(name);
            mSaved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    std::filesystem::path mRoot;
    std::map<std::string, std::optional<std::string>> mSaved;
};

}   // namespace TestSupport
