// The test effect's editor view: its three parameters as knobs with value boxes.
#pragma once

#include "CFXGenericEditor.h"

namespace ShellTest {

class CTestEffect;

// Gain, Mix and Mode knobs made by the shell's knob factory, in the middle of the editor, and one
// row of text for the system page.
class CTestEffectEditor : public Meruv::CFXGenericEditor
{
public:
    static constexpr const char* kSysPageText = "Test effect: nothing to set here";

    static constexpr int kKnobTop = 170;
    static constexpr int kGainKnobLeft = 259;
    static constexpr int kMixKnobLeft = 329;
    static constexpr int kModeKnobLeft = 399;
    static constexpr int kBoxTop = 222;

    explicit CTestEffectEditor(CTestEffect* effect);

    int getNumSyspageViews() override { return 1; }
    // A new label for each opening; the page releases it.
    Meruv::CView* getSyspageView(int index) override;
};

}   // namespace ShellTest
