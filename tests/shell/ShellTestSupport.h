// Helpers of the shell tests: an instance of the shell around the test effect, driven in blocks.
#pragma once

#include "CBrimoral_TarsisPlugin.h"
#include "CTestEffect.h"
#include "IPluginEditor.h"

#include <memory>
#include <string>
#include <vector>

namespace Meruv {
class CHeadlessFrame;
}

namespace ShellTest {

// An editor that reports itself open, so the shell collects its meter readings.
class COpenEditor : public Tarsis::IPluginEditor
{
public:
    bool isOpen() override { return true; }
    void idle() override {}
};

struct StereoSignal
{
    std::vector<float> left;
    std::vector<float> right;

    explicit StereoSignal(size_t frames = 0) : left(frames), right(frames) {}
    size_t frames() const { return left.size(); }
};

// A stereo impulse of amplitude at sample index in frames samples.
StereoSignal impulse(size_t frames, size_t index, float amplitude = 1.0f);
// A stereo sine.
StereoSignal sine(size_t frames, float hz, float amplitude, float rate);

// The shell around a test effect of the given latency (at 44.1 kHz, scaled with the rate when
// latencyFollowsRate is set).
std::unique_ptr<CBrimoral_TarsisPlugin> makeShell(int effectLatency = 0, bool latencyFollowsRate = false);

CTestEffect* testEffectOf(CBrimoral_TarsisPlugin& shell);

// Runs the signal through processAudio in blocks (the last one shorter), with the tempo in the
// host time; returns the output.
StereoSignal run(CBrimoral_TarsisPlugin& shell, const StereoSignal& input, int blockSize = 512,
                 float tempo = 120.0f);

// Index of the largest absolute sample of the left channel.
size_t peakIndex(const std::vector<float>& channel);
float absMax(const std::vector<float>& channel, size_t from = 0, size_t to = SIZE_MAX);

// Sets a parameter by string ID, notifying its listeners as a host or the editor would.
void setParameter(CBrimoral_TarsisPlugin& shell, const char* id, float value);
float parameterValue(CBrimoral_TarsisPlugin& shell, const char* id);

// A folder of its own below the test's build folder, emptied first.
std::string scratchFolder(const std::string& name);

// Writes what a headless window shows as an RGB PNG (for looking at it); true on success.
bool saveWindowImage(const Meruv::CHeadlessFrame& window, const std::string& path);

}   // namespace ShellTest
