// A stand-in for the desktop's opener that records the arguments of every start.
#pragma once

#include "ExternalOpener.h"
#include "TemporaryHome.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace TestSupport {

// Installed as the opener while it exists. Each start appends one line, its argument count and
// then each argument, every one followed by "|" ("1|/tmp|"), made visible at once when complete;
// then the opener sleeps sleepSeconds and exits with exitCode. The opener runs detached, so a test
// waits for the line it expects.
class RecordingOpener
{
public:
    explicit RecordingOpener(const TemporaryHome& home, int exitCode = 0, int sleepSeconds = 0)
        : mScript(home.root() / "opener"), mRecord(home.root() / "opened.txt")
    {
        const std::string partial = mRecord.string() + ".part";
        std::ofstream(mScript) << "#!/bin/sh\n"
                               << "printf '%s|' \"$#\" \"$@\" >> \"" << partial << "\"\n"
                               << "printf '\\n' >> \"" << partial << "\"\n"
                               << "mv \"" << partial << "\" \"" << mRecord.string() << "\"\n"
                               << "sleep " << sleepSeconds << "\n"
                               << "exit " << exitCode << "\n";
        std::filesystem::permissions(mScript, std::filesystem::perms::owner_all);
        MacOS::setOpenerProgram(mScript.c_str());
    }
    ~RecordingOpener() { MacOS::setOpenerProgram(nullptr); }

    // The recorded lines, then forgotten. With expectStart, waits (up to 5 s) for the opener.
    std::string takeRecord(bool expectStart)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (expectStart && !std::filesystem::exists(mRecord) &&
               std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::ifstream in(mRecord);
        std::stringstream text;
        text << in.rdbuf();
        std::filesystem::remove(mRecord);
        return text.str();
    }

private:
    std::filesystem::path mScript;
    std::filesystem::path mRecord;
};

}   // namespace TestSupport
