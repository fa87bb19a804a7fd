// What the drawn-control tests build on: a headless frame that logs the host's edit gestures and
// keeps its readout line, the Reactol's Boost Range and Num Bands parameters, and pixel helpers.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "ParameterProperty.h"
#include "ParameterPropertySetup.h"
#include "ToolkitTestSupport.h"

namespace ReactolControlsTest {

using Log = std::vector<std::string>;

inline std::string entry(const char* name, double value)
{
    char text[96];
    std::snprintf(text, sizeof(text), "%s %.3f", name, value);
    return text;
}

// Gestures as "begin <id>", "perform <id> <normalised value>", "end <id>"; the readout line kept.
class CEditorFrame : public Meruv::CFrame
{
public:
    CEditorFrame(const Meruv::CRect& size, void* platform, Log* log)
        : Meruv::CFrame(size, platform, nullptr), mLog(log)
    {}
    void beginEdit(Tarsis::ParameterProperty* p) override
    {
        mLog->push_back(std::string("begin ") + p->getID());
    }
    void performEdit(Tarsis::ParameterProperty* p) override
    {
        mLog->push_back(
            entry((std::string("perform ") + p->getID()).c_str(), p->getCurrentValue_normalized()));
    }
    void endEdit(Tarsis::ParameterProperty* p) override { mLog->push_back(std::string("end ") + p->getID()); }
    void setDataReadOutText(const char* text) override
    {
        readout = text;
        ++readouts;
    }

    std::string readout = "unset";
    int readouts = 0;

private:
    Log* mLog;
};

// The Reactol editor's background colour behind the views, and the two parameters the drawn dial
// and menu edit (rows as the effect's table has them).
class ControlsFixture : public testing::Test
{
protected:
    explicit ControlsFixture(const Meruv::CRect& size = Meruv::CRect(0, 0, 600, 300))
        : frame(new CEditorFrame(size, &platform, &log)), window(platform.getLastFrame())
    {
        frame->setBackgroundColor(Meruv::CColor{34, 37, 59, 255});
        const Tarsis::ParameterPropertySetup boostRow{
            "BoostRange", "Boost Range", "Boost Range",        0.0f, 96.0f, 24.0f, 24.0f,
            true,         1.7f,          Tarsis::kUnitDecibel, 1};
        boost.setup(&boostRow);
        const Tarsis::ParameterPropertySetup bandsRow{
            "NumBands", "Num Bands", "Num Bands",          0.0f, 7.0f, 2.0f, 2.0f,
            true,       0.0f,        Tarsis::kUnitInteger, 2};
        bands.setup(&bandsRow);
    }
    ~ControlsFixture() override
    {
        platform.setMenuScript(nullptr);
        frame->removeAll(true);
        frame->forget();
    }

    template <class View> View* add(View* view)
    {
        frame->addView(view);
        frame->idle();
        log.clear();
        return view;
    }
    Meruv::CColor pixel(int x, int y) const { return window->windowPixel(x, y); }
    // Pixels that differ between two equally sized areas of the window, given by their top-lefts.
    int differingPixels(Meruv::CPoint a, Meruv::CPoint b, int width, int height) const
    {
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                count += !(pixel(int(a.x) + x, int(a.y) + y) == pixel(int(b.x) + x, int(b.y) + y));
        return count;
    }
    // The window as a PNG, for looking at what a test drew.
    bool savePNG(const std::string& path) const
    {
        Meruv::ToolkitTest::PNGImage image;
        image.width = window->getWindowWidth();
        image.height = window->getWindowHeight();
        image.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        for (uint32_t y = 0; y < image.height; ++y) {
            for (uint32_t x = 0; x < image.width; ++x) {
                const Meruv::CColor c = pixel(int(x), int(y));
                image.samples.insert(image.samples.end(), {c.red, c.green, c.blue, 255});
            }
        }
        return Meruv::ToolkitTest::writeFile(path, Meruv::ToolkitTest::encodePNG(image));
    }
    // The bounding columns of pixels in an area that differ from the background.
    std::pair<int, int> inkColumns(const Meruv::CRect& area) const
    {
        const Meruv::CColor background{34, 37, 59, 255};
        int first = -1, last = -1;
        for (int x = int(area.left); x < int(area.right); ++x)
            for (int y = int(area.top); y < int(area.bottom); ++y)
                if (!(pixel(x, y) == background)) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }

    Tarsis::ParameterProperty boost;
    Tarsis::ParameterProperty bands;
    Meruv::CHeadlessPlatform platform;
    Log log;
    CEditorFrame* frame;
    Meruv::CHeadlessFrame* window;
};

}   // namespace ReactolControlsTest
