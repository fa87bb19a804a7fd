// The system page's credits: the version line and four lines about the makers.
#pragma once

#include "CView.h"

#include <string>

namespace Meruv {

// Five centred lines; the first names the product, the version and the host interface, and is
// made at the first drawing (the view then knows its editor). Main thread.
class CCreditsView : public CView
{
public:
    static constexpr int kLineCount = 5;

    explicit CCreditsView(const CRect& rect);

    void draw(CDrawContext* context) override;

    const std::string& getVersionLine() const { return mVersionLine; }
    const CRect& getLineRect(int index) const { return mLineRects[index]; }

private:
    CRect mLineRects[kLineCount];
    std::string mVersionLine;   // empty until the first drawing
};

}   // namespace Meruv
