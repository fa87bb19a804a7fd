// A Velumbra effect and a headless frame as large as the editor, with a readout line, for the
// Velumbra's view tests.
#pragma once

#include "../../../support/EffectViewsFixture.h"
#include "CFXTessivar.h"

namespace VelumbraViewsTest {

using CFrameFixture = ViewsTest::CEffectFrameFixture<Velumbra::CFXTessivar>;

}   // namespace VelumbraViewsTest
