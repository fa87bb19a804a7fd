// A stand-in for the desktop's opener that records the arguments of every start.
#pragma once

#include "ExternalOpener.h"
#include "TemporaryHome.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

// Installed as the opener while it exists. Each start leaves one line in a file of its own: its
// argument count, then each argument, every one followed by "|" ("1|/tmp|"); then it sleeps
// sleepSeconds and exits with exitCode. The opener runs detached, so a test says how many starts
// it waits for.
class RecordingOpener
{
public:
    explicit RecordingOpener(const TemporaryHome& home, int exitCode = 0, int sleepSeconds = 0)
        : mScript(home.root() / "opener"), mStarts(home.root() / "opener-starts")
    {
        std::filesystem::create_directories(mStarts);
        const std::string folder = mStarts.string();
        // Its output goes nowhere: a detached start must not keep the test's pipes open.
        std::ofstream(mScript) << "#!/bin/sh\n"
                               << "exec > /dev/null 2>&1\n"
                               << "part=\"" << folder << "/.$$\"\n"
                               << "printf '%s|' \"$#\" \"$@\" > \"$part\"\n"
                               << "printf '\\n' >> \"$part\"\n"
                               << "mv \"$part\" \"" << folder << "/$$\"\n"
                               << "sleep " << sleepSeconds << "\n"
                               << "exit " << exitCode << "\n";
        std::filesystem::permissions(mScript, std::filesystem::perms::owner_all);
        MacOS::setOpenerProgram(mScript.c_str());
    }
    ~RecordingOpener() { MacOS::setOpenerProgram(nullptr); }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    // The lines of the starts recorded so far (in text order), then forgotten; first waits up to
    // 5 s for at least expectedStarts of them.
    std::string takeRecord(int expectedStarts)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::vector<std::filesystem::path> files = startFiles();
        while (static_cast<int>(files.size()) < expectedStarts && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            files = startFiles();
        }
        std::vector<std::string> lines;
        for (const std::filesystem::path& file : files) {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            lines.push_back(text.str());
            std::filesystem::remove(file);
        }
        std::sort(lines.begin(), lines.end());
        std::string record;
        for (const std::string& line : lines) {
            record += line;
        }
        return record;
    }

private:
    std::vector<std::filesystem::path> startFiles() const
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(mStarts)) {
            if (entry.path().filename().string()[0] != '.') {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    std::filesystem::path mScript;
    std::filesystem::path mStarts;
};

}   // namespace TestSupport
