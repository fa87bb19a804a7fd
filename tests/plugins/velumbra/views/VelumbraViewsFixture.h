// A Velumbra effect and a headless frame as large as the editor, with a readout line, for the
// Velumbra's view tests; the views leave the frame before the effect goes.
#pragma once

#include "../../../gui/controls/KnobTestSupport.h"
#include "CFXTessivar.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"

#include <gtest/gtest.h>

namespace VelumbraViewsTest {

class CFrameFixture : public ::testing::Test
{
protected:
    CFrameFixture()
        : frame(new KnobTest::CLoggingFrame(Meruv::CRect(0, 0, 700, 440), &platform, &log)),
          window(platform.getLastFrame())
    {
        frame->setBackgroundColor(Meruv::kBlackCColor);
    }
    ~CFrameFixture() override
    {
        frame->removeAll(true);
        frame->forget();
    }

    Velumbra::CFXTessivar effect;
    Meruv::CHeadlessPlatform platform;
    KnobTest::Log log;
    KnobTest::CLoggingFrame* frame;
    Meruv::CHeadlessFrame* window;
};

}   // namespace VelumbraViewsTest
