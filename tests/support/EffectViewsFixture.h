// A product's effect and a headless frame as large as the editor, with a readout line, for the
// product's view tests; the views leave the frame before the effect goes.
#pragma once

#include "../gui/controls/KnobTestSupport.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"

#include <gtest/gtest.h>

namespace ViewsTest {

template <class Effect> class CEffectFrameFixture : public ::testing::Test
{
protected:
    CEffectFrameFixture()
        : frame(new KnobTest::CLoggingFrame(Meruv::CRect(0, 0, 700, 440), &platform, &log)),
          window(platform.getLastFrame())
    {
        frame->setBackgroundColor(Meruv::kBlackCColor);
    }
    ~CEffectFrameFixture() override
    {
        frame->removeAll(true);
        frame->forget();
    }

    Effect effect;
    Meruv::CHeadlessPlatform platform;
    KnobTest::Log log;
    KnobTest::CLoggingFrame* frame;
    Meruv::CHeadlessFrame* window;
};

}   // namespace ViewsTest
