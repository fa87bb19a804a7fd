// What the Prismel view tests build on: the headless frame of the editor view tests and the effect
// the views edit.
#pragma once

#include "CFXFEQ1.h"
#include "HeadlessViewFixture.h"
#include "PrismelTestEffect.h"

#include <memory>

namespace PrismelViewTest {

using EditorViewTest::near;

// The editor's filter display is 420 x 229; its zoom content is 419 x 195.
inline constexpr double kContentWidth = 419.0;
inline constexpr double kContentHeight = 195.0;

// A black 600 x 300 headless frame and a Prismel effect at 44.1 kHz.
class ViewFixture : public EditorViewTest::HeadlessViewFixture
{
protected:
    ViewFixture()
        : HeadlessViewFixture(Meruv::CRect(0, 0, 600, 300), "PRISMEL_VIEW_SHOTS"),
          effect(PrismelTest::makeEffect())
    {}
    // The views go before the effect they edit.
    ~ViewFixture() override { frame->removeAll(true); }

    Prismel::CFXFEQ1::edit_state_t& editState() { return *effect->getEditState(); }
    // Entry i of one of the effect's curves (real part).
    float curveAt(int curve, int bin) const { return effect->getSpectralFilter()->curves[curve][bin].re; }

    std::unique_ptr<Prismel::CFXFEQ1> effect;
};

// Any channel brighter than the threshold: something was drawn there over the black frame.
inline bool lit(Meruv::CColor c, int threshold = 20)
{
    return c.red > threshold || c.green > threshold || c.blue > threshold;
}

}   // namespace PrismelViewTest
