// CUpdateNotification: the stand-in's hidden notice.
#include "CUpdateNotification.h"

#include "CFrame.h"
#include "CView.h"

namespace Pyxle {

namespace {

constexpr double kIconSize = 16.0;

}   // namespace

Meruv::CView* CUpdateNotification::createUpdateHandler(Meruv::CFrame* frame, Meruv::CPoint position,
                                                       CPyxleSession*)
{
    if (!frame) {
        return nullptr;
    }
    auto* notice = new Meruv::CView(
        Meruv::CRect(position.x, position.y, position.x + kIconSize, position.y + kIconSize));
    notice->setVisible(false);
    notice->setMouseEnabled(false);
    frame->addView(notice);
    return notice;
}

}   // namespace Pyxle
