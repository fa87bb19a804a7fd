// CRunLoopFdHandler: the host's IEventHandler calling back into the view.
#include "CRunLoopFdHandler.h"

using namespace Steinberg;

namespace Tarsis {

void PLUGIN_API CRunLoopFdHandler::onFDIsSet(Linux::FileDescriptor)
{
    if (mProc == nullptr) {
        return;
    }
    addRef();
    mProc(mUserData);
    release();
}

}   // namespace Tarsis
