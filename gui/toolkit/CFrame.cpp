// The frame: construction and destruction, children and the modal view, sizes and services.
#include "CFrame.h"

#include <cstring>

#include "AutoLock.h"
#include "CDirtyRectHelper.h"
#include "CDrawContext.h"
#include "CMACBitmap.h"
#include "CMeruvineEditor.h"
#include "IFrame.h"
#include "wuRzAGG.h"

namespace Meruv {
namespace {

unsigned bufferSide(double length)
{
    if (!(length > 0.0))
        return 0u;
    return length < double(CMACBitmap::kMaxSide) ? unsigned(length) : CMACBitmap::kMaxSide;
}

}   // namespace

CFrame::CFrame(const CRect& size, void* parentSystemView, CMeruvineEditor* editor)
    : CViewContainer(size, nullptr, nullptr), mParentSystemView(parentSystemView), mEditor(editor)
{
    mDirtyList = new CDirtyRectHelper;
    mHandOverList = new CDirtyRectHelper;
    mAttached = true;
    setFrame(this);

    mPlatformFrame = IFrame::createPlatformFrame(this, size, parentSystemView);
    mBackBuffer = new CMACBitmap;
    mBackBuffer->setSize(bufferSide(size.width()), bufferSide(size.height()));
    mRenderer = new wuRzAGG;
    // The renderer gets the buffer's raw pixel pointer, so the buffer must have its size first and
    // must outlive the renderer; the destructor deletes them in that order.
    mRenderer->attach(mBackBuffer->getPixelPtr(), mBackBuffer->getWidth(), mBackBuffer->getHeight(),
                      int(mBackBuffer->getBytesPerRow()));
    mDirty = true;   // the first paint draws everything
}

CFrame::~CFrame()
{
    // The modal view is taken out without a release before removeAll(true) runs, which would
    // otherwise release it with the other children.
    if (mModalView != nullptr) {
        CView* modal = mModalView;
        mModalView = nullptr;
        CViewContainer::removeView(modal, false);
    }
    // Must come while mPlatformFrame is still set; later the call would do nothing.
    setCursor(kCursorDefault);
    mModalView = nullptr;
    mFocusView = nullptr;
    mMouseOverView = nullptr;
    CViewContainer::removeAll(true);

    if (mPlatformFrame != nullptr) {
        IFrame* platformFrame = mPlatformFrame;
        // The member is cleared before forget, so a call that reaches the frame meanwhile finds
        // null and gets the neutral answers.
        mPlatformFrame = nullptr;
        platformFrame->forget();
    }
    delete mRenderer;
    mRenderer = nullptr;
    if (mBackBuffer != nullptr) {
        mBackBuffer->destroy();
        delete mBackBuffer;
        mBackBuffer = nullptr;
    }
    delete mDirtyList;
    delete mHandOverList;
    mDirtyList = mHandOverList = nullptr;
    mAttached = false;
}

int CFrame::remember()
{
    return CViewContainer::remember();
}

bool CFrame::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CFrame") == 0) || CViewContainer::isTypeOf(name);
}

bool CFrame::removeView(CView* view, bool withForget)
{
    // Whichever way the modal view is removed, it stops being modal; otherwise events would still
    // go to a view outside the tree.
    if (view != nullptr && view == mModalView)
        mModalView = nullptr;
    return CViewContainer::removeView(view, withForget);
}

bool CFrame::removeAll(bool withForget)
{
    // Cleared before the children go, as they may be destroyed by the removal.
    mModalView = nullptr;
    mFocusView = nullptr;
    mMouseOverView = nullptr;
    return CViewContainer::removeAll(withForget);
}

void CFrame::onViewRemoved(CView* view)
{
    // Both members are plain pointers that hold no reference, so a removed view left here could be
    // called after its destruction. The view is only compared, not used.
    if (mMouseOverView == view)
        mMouseOverView = nullptr;
    if (mFocusView == view)
        mFocusView = nullptr;
}

bool CFrame::setModalView(CView* view)
{
    if (view != nullptr) {
        // One modal view at a time: a second one is refused until the first is removed with null,
        // and a view that already sits in a tree is refused too.
        if (mModalView != nullptr || view->isAttached())
            return false;
        mModalView = view;
        return addView(view);
    }
    if (mModalView != nullptr) {
        CView* modal = mModalView;
        mModalView = nullptr;
        // The false leaves the view's reference alone, so the caller can go on using the view or
        // release it.
        CViewContainer::removeView(modal, false);
    }
    return true;
}

void CFrame::beginEdit(Tarsis::ParameterProperty* property)
{
    if (mEditor != nullptr && property != nullptr)
        mEditor->beginEdit(property);
}

void CFrame::endEdit(Tarsis::ParameterProperty* property)
{
    if (mEditor != nullptr && property != nullptr)
        mEditor->endEdit(property);
}

void CFrame::performEdit(Tarsis::ParameterProperty* property)
{
    if (mEditor != nullptr && property != nullptr)
        mEditor->performEdit(property);
}

bool CFrame::getCurrentMouseLocation(CPoint& point) const
{
    // Answers from the last stored mouse event and does not ask the platform; before the first
    // event this is (-1, -1).
    point = mLastMousePosition;
    return true;
}

int64_t CFrame::getCurrentMouseButtons() const
{
    int64_t buttons = 0;
    // The platform's live state comes first; the buttons of the last event stand in when there is
    // no platform frame or it gives no answer.
    if (mPlatformFrame != nullptr && mPlatformFrame->getCurrentMouseButtons(buttons))
        return buttons;
    return mLastMouseButtons;
}

void CFrame::setCursor(CCursorType type)
{
    if (mPlatformFrame != nullptr)
        mPlatformFrame->setMouseCursor(type);
}

float CFrame::getEffectTempo() const
{
    return mEditor != nullptr ? mEditor->getEffectTempo() : -1.0f;
}

IPlatformOptionMenu* CFrame::createOptionMenu()
{
    return mPlatformFrame != nullptr ? mPlatformFrame->createOptionMenu(this) : nullptr;
}

IOSTextEdit* CFrame::createOSTextEdit(ITextEditCallback* callback, CView* view)
{
    return mPlatformFrame != nullptr ? mPlatformFrame->createPlatformTextEdit(this, callback, view) : nullptr;
}

CPoint& CFrame::convertWorldToPlugin(CPoint& point) const
{
    // Without an editor the point comes back unchanged.
    return mEditor != nullptr ? mEditor->convertWorldToPlugin(point) : point;
}

CPoint& CFrame::convertPluginToWorld(CPoint& point) const
{
    return mEditor != nullptr ? mEditor->convertPluginToWorld(point) : point;
}

CRect CFrame::convertPluginToWorld(CRect& rect) const
{
    return mEditor != nullptr ? mEditor->convertPluginToWorld(rect) : rect;
}

uint32_t CFrame::getTicks() const
{
    return IFrame::getTicks();
}

bool CFrame::setPosition(double, double)
{
    return false;
}

bool CFrame::getPosition(double& x, double& y) const
{
    CPoint position;
    if (mPlatformFrame == nullptr || !mPlatformFrame->getGlobalPosition(position)) {
        // Both outputs are set on failure too, so a caller that ignores the answer reads zeros.
        x = y = 0.0;
        return false;
    }
    x = position.x;
    y = position.y;
    return true;
}

bool CFrame::setSize(double width, double height)
{
    // The origin stays and only the far corner moves: at left 10, top 20, a size of 400 by 300
    // gives the rectangle 10, 20, 410, 320.
    const CRect rect(mSize.left, mSize.top, mSize.left + width, mSize.top + height);
    const bool answer = mPlatformFrame != nullptr && mPlatformFrame->setSize(rect);
    // The base version is named on purpose: the frame's own setViewSize calls setSize and would
    // recurse without end. The view takes the size whatever the platform answered; the return
    // value reports the platform alone.
    CViewContainer::setViewSize(rect, true);
    return answer;
}

void CFrame::setViewSize(const CRect& rect, bool invalid)
{
    // setSize keeps the old origin, so the second call is what brings in the origin of rect and
    // the caller's invalid flag.
    setSize(rect.width(), rect.height());
    CViewContainer::setViewSize(rect, invalid);
}

bool CFrame::getSize(CRect* rect) const
{
    return rect != nullptr && getSize(*rect);
}

bool CFrame::getSize(CRect& rect) const
{
    return mPlatformFrame != nullptr && mPlatformFrame->getSize(rect);
}

IOSBitmap* CFrame::getBackBuffer() const
{
    return mBackBuffer;
}

CDrawContext* CFrame::createDrawContext()
{
    return new CDrawContext(this, nullptr,
                            mPlatformFrame != nullptr ? mPlatformFrame->getSystemWindow() : nullptr);
}

}   // namespace Meruv
