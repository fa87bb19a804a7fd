// CReadoutFrame: the frame's readout hook and its text hinting.
#include "CReadoutFrame.h"

#include "CDrawContext.h"
#include "CTextLabel.h"

// Sets the renderer's text hinting ahead of the normal frame drawing and forwards readout texts to
// a label it does not own.
CReadoutFrame::CReadoutFrame(const Meruv::CRect& size, void* parentSystemView, Meruv::CMeruvineEditor* editor,
                             Meruv::CTextLabel* readoutLabel)
    : CFrame(size, parentSystemView, editor), mReadoutLabel(readoutLabel)
{}

void CReadoutFrame::draw(Meruv::CDrawContext* context)
{
    // Comes before CFrame::draw so that the hinting is already set when the frame draws.
    if (context && context->getAGGRenderer()) {
        context->getAGGRenderer()->textHints(wuRzAGG::AutoHinting);
    }
    CFrame::draw(context);
}

void CReadoutFrame::setDataReadOutText(const char* text)
{
    if (mReadoutLabel) {
        mReadoutLabel->setText(text ? text : "");
    }
}
