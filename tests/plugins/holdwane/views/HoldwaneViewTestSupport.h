// What the Holdwane view tests build on: the headless frame of the editor view tests and the effect
// the views edit.
#pragma once

#include "CFXHoldwane.h"
#include "HeadlessViewFixture.h"

#include <memory>

namespace HoldwaneViewTest {

using EditorViewTest::CReadoutFrame;
using EditorViewTest::near;
using EditorViewTest::overBlack;

// A black headless frame (520 x 320 unless another size is given) and a Holdwane effect at 44.1 kHz.
class ViewFixture : public EditorViewTest::HeadlessViewFixture
{
protected:
    explicit ViewFixture(const Meruv::CRect& size = Meruv::CRect(0, 0, 520, 320))
        : HeadlessViewFixture(size, "HOLDWANE_VIEW_SHOTS"),
          effect(std::make_unique<Holdwane::CFXHoldwane>())
    {
        effect->setSampleRate(44100.0f);
        effect->setBlockSize(64);
    }
    // The views go before the effect they edit.
    ~ViewFixture() override { frame->removeAll(true); }

    void set(int row, float value) { effect->getParameterProperty(row)->setValue(value); }
    float value(int row) { return effect->getParameterProperty(row)->getCurrentValue(); }

    std::unique_ptr<Holdwane::CFXHoldwane> effect;
};

}   // namespace HoldwaneViewTest
