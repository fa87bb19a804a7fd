// The envelope length menu of the Vocorra's envelope pages.
#pragma once

#include "COptionMenu.h"

#include <string>

namespace Vocorra {

// The six lengths of the envelope length table under a title, the current one in a rounded frame.
// A click opens the menu. Main thread.
class CDisplayOptionMenu : public Meruv::COptionMenu
{
public:
    CDisplayOptionMenu(const Meruv::CRect& rect, long tag, Meruv::CControlListener* listener,
                       const char* title);

    void draw(Meruv::CDrawContext* context) override;
    Meruv::CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CDisplayOptionMenu"; }

private:
    std::string mTitle;
    Meruv::CRect mTitleRect;
    Meruv::CRect mValueRect;
};

}   // namespace Vocorra
