// The editor's update notice: an icon that offers a newer version, driven by the editor's session.
#pragma once

#include "CPoint.h"

namespace Meruv {
class CFrame;
class CView;
}   // namespace Meruv

namespace Pyxle {

class CPyxleSession;

class CUpdateNotification
{
public:
    // Adds the session's notice to the frame with its top-left corner at position and answers it
    // (the frame holds it). Stand-in until the update service lands: the notice stays hidden, takes
    // no mouse and starts no timer, since its session never finds an update. Main thread.
    static Meruv::CView* createUpdateHandler(Meruv::CFrame* frame, Meruv::CPoint position,
                                             CPyxleSession* session);
};

}   // namespace Pyxle
