// Default behaviour of an editor view.
#include "CPluginView.h"

namespace Steinberg {

// A view starts with one reference for its creator and lives until release drops the last one. In
// between, the host's calls update three stored values: the rectangle, the parent window and the
// frame. attached and removed record the window first and then run the derived class's hook.
// Wheel, key, focus and resize calls get refusals, so a derived view opts in by overriding them.
CPluginView::CPluginView(const ViewRect* initialRect)
{
    if (initialRect != nullptr) {
        rect = *initialRect;
    }
}

CPluginView::~CPluginView() = default;

tresult PLUGIN_API CPluginView::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr) {
        return kInvalidArgument;
    }
    if (answerInterface<IPlugView>(iid, this, obj)) {
        return kResultOk;
    }
    // FUnknown goes out through the IPlugView face, with its reference taken here by hand.
    if (iidEqual(iid, FUnknown::iid.bytes)) {
        addRef();
        *obj = static_cast<IPlugView*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginView::addRef()
{
    return ++mReferences;
}

uint32 PLUGIN_API CPluginView::release()
{
    // The count is kept in a local because mReferences no longer exists once delete this has run.
    const uint32 left = --mReferences;
    if (left == 0) {
        delete this;
    }
    return left;
}

tresult PLUGIN_API CPluginView::isPlatformTypeSupported(FIDString)
{
    return kNotImplemented;
}

tresult PLUGIN_API CPluginView::attached(void* parent, FIDString)
{
    systemWindow = parent;
    attachedToParent();
    return kResultOk;
}

tresult PLUGIN_API CPluginView::removed()
{
    // Cleared before the hook, so removedFromParent already finds isAttached() false and no
    // window.
    systemWindow = nullptr;
    removedFromParent();
    return kResultOk;
}

tresult PLUGIN_API CPluginView::onWheel(float)
{
    return kResultFalse;
}

tresult PLUGIN_API CPluginView::onKeyDown(char16, int16, int16)
{
    return kResultFalse;
}

tresult PLUGIN_API CPluginView::onKeyUp(char16, int16, int16)
{
    return kResultFalse;
}

tresult PLUGIN_API CPluginView::getSize(ViewRect* size)
{
    if (size == nullptr) {
        return kInvalidArgument;
    }
    *size = rect;
    return kResultTrue;
}

tresult PLUGIN_API CPluginView::onSize(ViewRect* newSize)
{
    if (newSize != nullptr) {
        rect = *newSize;
    }
    return kResultTrue;
}

tresult PLUGIN_API CPluginView::onFocus(TBool)
{
    return kNotImplemented;
}

tresult PLUGIN_API CPluginView::setFrame(IPlugFrame* frame)
{
    plugFrame = frame;
    return kResultTrue;
}

tresult PLUGIN_API CPluginView::canResize()
{
    return kResultFalse;
}

tresult PLUGIN_API CPluginView::checkSizeConstraint(ViewRect*)
{
    return kResultFalse;
}

}   // namespace Steinberg
