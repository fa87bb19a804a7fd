// The test effect's editor view: its three parameters as knobs with value boxes.
#pragma once

#include "CFXGenericEditor.h"

namespace ShellTest {

class CTestEffect;

// Gain, Mix and Mode knobs made by the shell's knob factory, in the middle of the editor.
class CTestEffectEditor : public Meruv::CFXGenericEditor
{
public:
    static constexpr int kKnobTop = 170;
    static constexpr int kGainKnobLeft = 259;
    static constexpr int kMixKnobLeft = 329;
    static constexpr int kModeKnobLeft = 399;
    static constexpr int kBoxTop = 222;

    explicit CTestEffectEditor(CTestEffect* effect);
};

}   // namespace ShellTest
