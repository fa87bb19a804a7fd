// A Sibilo effect and a headless frame as large as the editor, with a readout line, for the
// Sibilo's view tests.
#pragma once

#include "../../../support/EffectViewsFixture.h"
#include "CFXSibilo.h"

namespace SibiloViewsTest {

using CFrameFixture = ViewsTest::CEffectFrameFixture<Sibilo::CFXSibilo>;

}   // namespace SibiloViewsTest
