// The fixture every Audio Unit host test uses: a host over the probe's exported entry.
#pragma once

#include "CAUProbeInstance.h"
#include "CAUTestHost.h"
#include "TarsisAU.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// Gives each test a freshly reset probe and opens an Audio Unit over this exported entry in a test
// host. Settings in gProbe go in before openUnit or openAndInitialise, and the helpers that use
// host come after, since it is null until then. Tests drive the unit through host->unit() and look
// behind it through probe and adapter.
extern "C" OSStatus QUARVO_BEXEL2_PROBE(ComponentParameters* params, void* storage);

namespace AUTestHost {

class AUHostFixture : public ::testing::Test
{
protected:
    void SetUp() override { gProbe.reset(); }

    void openUnit()
    {
        host = std::make_unique<CAUTestHost>(&QUARVO_BEXEL2_PROBE);
        ASSERT_EQ(host->open(), noErr);
    }

    // Opens, feeds input 0 with a stereo signal and initialises.
    void openAndInitialise(size_t signalLength = 16384)
    {
        openUnit();
        host->setInput(0, {sine(signalLength, 441.0f), sine(signalLength, 882.0f)});
        ASSERT_EQ(AudioUnitInitialize(host->unit()), noErr);
    }

    CAUProbeInstance& probe()
    {
        // The property hands out the base type; the downcast holds because the unit was opened
        // over the probe's entry.
        Tarsis::TarsisOS* plugin = nullptr;
        host->get(Tarsis::TarsisAU::kPropertyPluginInstance, kAudioUnitScope_Global, 0, plugin);
        return *static_cast<CAUProbeInstance*>(plugin);
    }

    Tarsis::TarsisAU& adapter()
    {
        // An untyped pointer must first become the base it is kept as, then the derived class.
        return *static_cast<Tarsis::TarsisAU*>(static_cast<ComponentBase*>(host->unit()->storage));
    }

    AudioUnitParameterValue parameter(AudioUnitParameterID id)
    {
        AudioUnitParameterValue value = -1.0f;
        EXPECT_EQ(AudioUnitGetParameter(host->unit(), id, kAudioUnitScope_Global, 0, &value), noErr);
        return value;
    }

    static std::vector<float> sine(size_t length, float hz, float sampleRate = 44100.0f)
    {
        std::vector<float> signal(length);
        for (size_t i = 0; i < length; ++i) {
            signal[i] = 0.5f * std::sin(6.2831853f * hz * float(i) / sampleRate);
        }
        return signal;
    }

    std::unique_ptr<CAUTestHost> host;
};

}   // namespace AUTestHost
