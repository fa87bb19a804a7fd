// A minimal instance for tests: copies input bus 0 to output bus 0 through one gain parameter.
#pragma once

#include "CPropertyManager.h"
#include "ParameterProperty.h"
#include "TarsisOS.h"

#include <vector>

namespace TarsisTest {

enum : int
{
    kGain,
    kMode,
    kNumParams
};

class CPassThroughInstance : public Tarsis::TarsisOS
{
public:
    explicit CPassThroughInstance(Tarsis::TarsisCallback* callback);

    Tarsis::ParameterProperty* getParameterProperty(int index) override;
    Tarsis::ParameterProperty* getParameterPropertyByID(int id) override;
    Tarsis::ParameterProperty* getParameterProperty_automateable(int index) override;
    Tarsis::ParameterProperty* getParameterProperty(const char* id) override;
    int getParameterCount() override;
    int getParameterCount_automateable() override;
    void processAudio(Tarsis::AudioBusInformation& buses) override;
    void processMidiEvent(Tarsis::TarsisMidiEvent* event) override;

    std::vector<int> mSubBlockLengths;            // every processAudio call's frame count
    std::vector<Tarsis::TarsisMidiEvent> mMidi;   // events in the order they arrived

private:
    Tarsis::CPropertyManager mParameters;
};

}   // namespace TarsisTest
