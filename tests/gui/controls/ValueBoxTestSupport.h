// Helpers of the value box tests: a headless frame that logs the host's edit gestures and answers
// a tempo, and a parameter recorder.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "ParameterProperty.h"

namespace Meruv::ValueBoxTest {

using Log = std::vector<std::string>;

// Logs "begin <id>", "perform <id>" and "end <id>" as the editor would pass them to the host.
class CLoggingFrame : public CFrame
{
public:
    CLoggingFrame(const CRect& size, void* parentSystemView, Log* log)
        : CFrame(size, parentSystemView, nullptr), mLog(log)
    {}
    void beginEdit(Tarsis::ParameterProperty* parameter) override
    {
        mLog->push_back(std::string("begin ") + parameter->getID());
    }
    void endEdit(Tarsis::ParameterProperty* parameter) override
    {
        mLog->push_back(std::string("end ") + parameter->getID());
    }
    void performEdit(Tarsis::ParameterProperty* parameter) override
    {
        mLog->push_back(std::string("perform ") + parameter->getID());
    }
    float getEffectTempo() const override { return tempo; }

    float tempo = 120.0f;

private:
    Log* mLog;
};

// Logs "value <plain value>" (three decimals) on every notification of the parameter.
class CValueRecorder : public Tarsis::ParameterChangeListener
{
public:
    CValueRecorder(Tarsis::ParameterProperty* parameter, Log* log) : mParameter(parameter), mLog(log)
    {
        mParameter->AddListener(this, false);
    }
    ~CValueRecorder() override { mParameter->ForgetListener(this); }
    void parameterChanged(Tarsis::ParameterProperty* parameter) override
    {
        char text[64];
        std::snprintf(text, sizeof(text), "value %.3f", double(parameter->getCurrentValue()));
        mLog->push_back(text);
        values.push_back(parameter->getCurrentValue());
    }
    std::vector<float> values;

private:
    Tarsis::ParameterProperty* mParameter;
    Log* mLog;
};

inline void setUpParameter(Tarsis::ParameterProperty& parameter, const char* id,
                           Tarsis::ParameterUnitType unit, float minimum, float maximum, float defaultValue,
                           float value)
{
    parameter.setID(id);
    parameter.setUnitType(unit);
    parameter.setMin(minimum);
    parameter.setMax(maximum);
    parameter.setDefaultValue(defaultValue);
    parameter.setValue(value);
}

// A logging frame on a headless backend, black, 300 x 200; views added are released with it.
struct BoxFrame
{
    explicit BoxFrame(CHeadlessPlatform& platform)
        : frame(new CLoggingFrame(CRect(0, 0, 300, 200), &platform, &log)), window(platform.getLastFrame())
    {
        frame->setBackgroundColor(kBlackCColor);
    }
    ~BoxFrame()
    {
        frame->removeAll(true);
        frame->forget();
    }
    BoxFrame(const BoxFrame&) = delete;
    BoxFrame& operator=(const BoxFrame&) = delete;

    // Rows of the area that hold any pixel other than black.
    std::vector<int> inkRows(const CRect& area) const
    {
        std::vector<int> rows;
        for (int y = int(area.top); y < int(area.bottom); ++y) {
            for (int x = int(area.left); x < int(area.right); ++x) {
                if (!(window->windowPixel(x, y) == kBlackCColor)) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    }
    int differingPixels(CPoint a, CPoint b, int width, int height) const
    {
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                count += window->windowPixel(int(a.x) + x, int(a.y) + y) ==
                                 window->windowPixel(int(b.x) + x, int(b.y) + y)
                             ? 0
                             : 1;
        return count;
    }

    Log log;
    CLoggingFrame* frame;
    CHeadlessFrame* window;
};

}   // namespace Meruv::ValueBoxTest
