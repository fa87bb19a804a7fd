// A frame for view tests that keeps the last text its views show in the readout line.
#pragma once

#include "CFrame.h"

#include <string>

namespace TestSupport {

class CReadoutTestFrame : public Meruv::CFrame
{
public:
    CReadoutTestFrame(const Meruv::CRect& size, void* platform) : Meruv::CFrame(size, platform, nullptr) {}
    void setDataReadOutText(const char* text) override { readout = text ? text : ""; }
    std::string readout;
};

}   // namespace TestSupport
