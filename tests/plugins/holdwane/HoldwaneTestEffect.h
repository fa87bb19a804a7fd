// Test helpers of the Holdwane effect: an effect on a simulated host transport, and a temporary
// preference folder.
#pragma once

#include "CFXHoldwane.h"
#include "HoldwaneTestEngine.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace HoldwaneTest {

// An effect at a host rate and block size, driven in host blocks with a transport that advances.
class CEffectOnTransport
{
public:
    explicit CEffectOnTransport(float rate = 44100.0f, int block = 64)
        : effect(std::make_unique<Holdwane::CFXHoldwane>())
    {
        effect->setSampleRate(rate);
        effect->setBlockSize(block);
        mRate = rate;
        mBlock = block;
    }

    void set(int row, float value) { effect->getParameterProperty(row)->setValue(value); }

    // One host block of n frames; the transport moves while playing. Allocates nothing.
    void processBlock(float** in, float** out, int n)
    {
        Tarsis::CHostTimeInfo time;
        time.samplePosition = samplePosition;
        time.quarterNotePosition = samplePosition * tempo / (60.0 * mRate) + quarterOffset;
        time.tempo = tempo;
        time.playing = playing;
        effect->process(in, out, time, n);
        if (playing) {
            samplePosition += n;
        }
    }

    // Runs the input in host blocks (the last one shorter).
    Stereo run(const Stereo& input)
    {
        Stereo in = input;
        Stereo out(input.frames());
        for (size_t at = 0; at < input.frames(); at += static_cast<size_t>(mBlock)) {
            const int n =
                static_cast<int>(std::min<size_t>(static_cast<size_t>(mBlock), input.frames() - at));
            float* inputs[2] = {in.left.data() + at, in.right.data() + at};
            float* outputs[2] = {out.left.data() + at, out.right.data() + at};
            processBlock(inputs, outputs, n);
        }
        return out;
    }
    Stereo runSilence(size_t frames) { return run(Stereo(frames)); }

    std::unique_ptr<Holdwane::CFXHoldwane> effect;
    double samplePosition = 0.0;
    double quarterOffset = 0.0;   // added to the quarter notes the host reports
    float tempo = 120.0f;
    bool playing = false;

private:
    float mRate;
    int mBlock;
};

// Points $XDG_CONFIG_HOME and $XDG_DATA_HOME at fresh folders below the test's build folder for
// its lifetime, so preferences and presets start empty.
class CTemporaryHome
{
public:
    explicit CTemporaryHome(const std::string& name)
        : mRoot(std::string(TARSIS_TEST_BINARY_DIR) + "/scratch/" + name)
    {
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot + "/config");
        std::filesystem::create_directories(mRoot + "/data");
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* old = std::getenv(variable);
            mSaved.emplace_back(variable, old ? std::string(old) : std::string());
        }
        setenv("XDG_CONFIG_HOME", (mRoot + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (mRoot + "/data").c_str(), 1);
    }
    ~CTemporaryHome()
    {
        for (const auto& [variable, value] : mSaved) {
            setenv(variable.c_str(), value.c_str(), 1);
        }
    }
    const std::string& root() const { return mRoot; }

private:
    std::string mRoot;
    std::vector<std::pair<std::string, std::string>> mSaved;
};

}   // namespace HoldwaneTest
