// The Platterine's editor view: knobs, switches and type selectors of the record simulator.
#pragma once

#include "CFXGenericEditor.h"

namespace Platterine {
class CFXOrlempa;
}

namespace Meruv {

class CBitmap;

// A fixed layout of the effect's 28 parameters on the shell's background: normal dials with value
// boxes (the shell's knob factory), the big Mix dial, 15-pixel mini knobs, two-frame switches and
// the two four-way type selectors. The system page gets one extra row, the auto-off time.
//
// Shared images ("MiniDial.png", "HorizDip.png", "ButtonBar1234.png", "OnOff_Button.png",
// "ButtonPrePost.png") are loaded by the first editor of the process and released by the last.
// A control whose image cannot be loaded is made (bound to its parameter) but takes no presses and
// draws nothing.
//
// Main thread.
class CFXOrlempaEditor : public CFXGenericEditor
{
public:
    static constexpr int kMiniKnobSize = 15;
    static constexpr int kMiniKnobFrames = 65;
    static constexpr int kAutoOffMouseInset = 8;

    explicit CFXOrlempaEditor(Platterine::CFXOrlempa* effect);
    ~CFXOrlempaEditor() override;

    bool isTypeOf(const char* name) const override;
    // The effect owns one editor view (it holds the preset name): never copied.
    CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CFXOrlempaEditor"; }
    int getNumSyspageViews() override { return 1; }
    // Index 0: a new auto-off row (the page owns it); null otherwise.
    CView* getSyspageView(int index) override;

    Platterine::CFXOrlempa* getOrlempa() const { return mOrlempa; }

private:
    void createControls();
    void addMiniKnob(int parameter, int x, int y);
    void addSwitch(int parameter, int x, int y, int width, int height, CBitmap* image, bool fade);
    void addTypeSwitch(int parameter, int x, int y);

    Platterine::CFXOrlempa* mOrlempa;
};

}   // namespace Meruv
