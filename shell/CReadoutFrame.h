// The editor shell's frame: readout texts of the controls land in the shell's readout line.
#pragma once

#include "CFrame.h"

namespace Meruv {
class CTextLabel;
}

// A frame whose readout hook shows its text in the editor wrapper's readout line, and which draws
// with the renderer's text hinting in mode 2 (auto). The line belongs to the wrapper and outlives
// the frame. Main thread.
class CReadoutFrame : public Meruv::CFrame
{
public:
    CReadoutFrame(const Meruv::CRect& size, void* parentSystemView, Meruv::CMeruvineEditor* editor,
                  Meruv::CTextLabel* readoutLabel);

    void draw(Meruv::CDrawContext* context) override;
    // Nothing without a readout line; an empty text clears it.
    void setDataReadOutText(const char* text) override;

private:
    Meruv::CTextLabel* mReadoutLabel;   // not owned
};
