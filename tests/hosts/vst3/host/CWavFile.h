// Minimal WAV reading and writing for the test hosts' render tool.
#pragma once

#include <string>
#include <vector>

namespace TarsisTestHost {

// Channels are de-interleaved float samples in -1..1.
struct CWavFile
{
    double sampleRate = 44100.0;
    std::vector<std::vector<float>> channels;

    std::size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }

    // Reads 16-, 24- or 32-bit PCM or 32-bit float; false with a message on any
    // damaged or unsupported file (every chunk size is checked against the file).
    bool read(const std::string& path, std::string& error);
    // Writes 32-bit float.
    bool write(const std::string& path, std::string& error) const;
};

}   // namespace TarsisTestHost
