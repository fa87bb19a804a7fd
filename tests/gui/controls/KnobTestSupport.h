// What the knob tests share: a log of events and a frame that logs the host's edit gestures (as the
// editor would pass them on) and keeps its readout line.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "CFrame.h"
#include "ParameterProperty.h"

namespace KnobTest {

using Log = std::vector<std::string>;

// "name value" with the value printed with three decimals.
inline std::string entry(const char* name, double value)
{
    char text[96];
    std::snprintf(text, sizeof(text), "%s %.3f", name, value);
    return text;
}

// Logs "frame.begin", "frame.perform <plain value>" and "frame.end".
class CLoggingFrame : public Meruv::CFrame
{
public:
    CLoggingFrame(const Meruv::CRect& size, void* platform, Log* log)
        : Meruv::CFrame(size, platform, nullptr), mLog(log)
    {}
    void beginEdit(Tarsis::ParameterProperty*) override { mLog->push_back("frame.begin"); }
    void performEdit(Tarsis::ParameterProperty* p) override
    {
        mLog->push_back(entry("frame.perform", p->getCurrentValue()));
    }
    void endEdit(Tarsis::ParameterProperty*) override { mLog->push_back("frame.end"); }
    void setDataReadOutText(const char* text) override { readout = text; }

    std::string readout = "unset";

private:
    Log* mLog;
};

}   // namespace KnobTest
