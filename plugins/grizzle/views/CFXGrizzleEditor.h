// The Grizzle's editor view: the big Fuzz knob, the Mix knob and the two peak equalisers' knobs.
#pragma once

#include "CFXGenericEditor.h"

namespace Grizzle {
class CFXGrizzle;
}

namespace Meruv {

// Six knobs with value boxes, each bound to its parameter; no code of the editor after building
// them. The Mix knob uses the shared "DialFilmstrip.png" (128 frames), loaded by the first editor of
// the process and released by the last; while it is missing the Mix knob is left out and its value
// box stays.
//
// Main thread.
class CFXGrizzleEditor : public CFXGenericEditor
{
public:
    explicit CFXGrizzleEditor(Grizzle::CFXGrizzle* effect);
    ~CFXGrizzleEditor() override;

    bool isTypeOf(const char* name) const override;
    // The effect owns one editor view (it holds the preset name): never copied.
    CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CFXGrizzleEditor"; }

private:
    Grizzle::CFXGrizzle* mGrizzle;
};

}   // namespace Meruv
