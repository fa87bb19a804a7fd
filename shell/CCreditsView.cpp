// CCreditsView: the credit lines.
#include "CCreditsView.h"

#include "CDrawContext.h"
#include "CFontDesc.h"
#include "CMeruvineEditor.h"
#include "DisplayColors.h"
#include "TarsisFactory.h"
#include "TarsisOS.h"

namespace Meruv {

namespace {

// Lays out equal rows once in the constructor and draws one text in each: row 0 takes the version
// line, built at first need and then kept, so this array has one entry fewer than kLineCount and
// entry n lands in row n + 1.
const char* const kCreditLines[CCreditsView::kLineCount - 1] = {
    "Concept and sound: Mara Ostrander, Ostrander",
    "Signal processing: Jonas Veit, Dornvale Audio",
    "User interface: Lene Haldor, Dornvale Audio",
    "www.dornvale-audio.example",
};

}   // namespace

CCreditsView::CCreditsView(const CRect& rect) : CView(rect)
{
    // Whole pixels only: a height of 83 gives rows 16 apart and 15 high, and the 3 pixels left
    // over stay empty at the bottom.
    const double lineHeight = int(rect.height() / kLineCount);
    for (int line = 0; line < kLineCount; ++line) {
        const double top = rect.top + line * lineHeight;
        mLineRects[line] = CRect(rect.left, top, rect.right, top + lineHeight - 1);
    }
}

void CCreditsView::draw(CDrawContext* context)
{
    // Once built the text is never empty, so later drawings skip this.
    if (mVersionLine.empty()) {
        CMeruvineEditor* editor = getEditor();
        const Tarsis::TarsisOS* plugin = editor ? editor->getPlugin() : nullptr;
        // The product's name is part of the text, never of a format.
        mVersionLine = std::string("Version: ") + getPluginName() + " - " + gVersionString + " 64bit " +
                       (plugin ? plugin->getHostedPluginType() : "");
    }
    context->setFont(kNormalFont, 11, 1);
    context->setFontColor(kDisplayColor4);
    context->drawString(mVersionLine.c_str(), mLineRects[0], true, kCenterText);
    for (int line = 1; line < kLineCount; ++line) {
        context->drawString(kCreditLines[line - 1], mLineRects[line], true, kCenterText);
    }
    setDirty(false);
}

}   // namespace Meruv
