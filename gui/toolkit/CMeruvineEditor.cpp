// The editor base: opening and closing the frame, the idle tick, keys, wheel and edit gestures.
#include "CMeruvineEditor.h"

#include <algorithm>

#include "AutoLock.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "IdleList.h"
#include "TarsisOS.h"

namespace Meruv {

using Core::Threads::AutoLock;

// Runs the life of an editor's frame and passes host events to it and edit gestures to the
// plug-in. While open, the editor sits in the idle list, whose ticks reach the frame through idle;
// close and the destructor take it off the list and release the frame under mEditorLock. A null
// mFrame means closed for keys, wheel and drawing, whereas isOpen looks at mParentSystemView,
// which open sets only after the views are built. Sizes are kept unscaled in mRect, and
// mScaleFactor converts them to and from screen coordinates.
CMeruvineEditor::CMeruvineEditor(Tarsis::TarsisOS* plugin) : mPlugin(plugin)
{}

CMeruvineEditor::~CMeruvineEditor()
{
    AutoLock lock(&mEditorLock);
    Tarsis::idleList.remove(this);
    releaseFrame();
    mParentSystemView = nullptr;
}

void CMeruvineEditor::setParameter(int64_t, float)
{}

bool CMeruvineEditor::getRect(CRect** rect)
{
    // Kept in a member because the caller receives a pointer to it; the next call overwrites it. A
    // 400 by 300 rectangle at scale 2 becomes 800 by 600.
    mScreenRect = CRect(mRect.left * mScaleFactor, mRect.top * mScaleFactor, mRect.right * mScaleFactor,
                        mRect.bottom * mScaleFactor);
    if (rect != nullptr)
        *rect = &mScreenRect;
    return true;
}

bool CMeruvineEditor::open(void* parentSystemView)
{
    if (mFrame != nullptr)
        close();   // opened twice without a close: the old frame must not leak
    mFrame = getNewCreateFrame(mRect, parentSystemView, this);
    // isOpen still answers false here, so a requestSize from prepeareGUI resizes the new frame
    // directly instead of asking the host.
    prepeareGUI(mFrame);
    idle();
    mParentSystemView = parentSystemView;
    Tarsis::idleList.add(this);
    return true;
}

void CMeruvineEditor::releaseFrame()
{
    CFrame* frame = mFrame;
    // Cleared first, so that calls arriving while the views are removed find no frame.
    mFrame = nullptr;
    if (frame != nullptr) {
        frame->removeAll(true);
        frame->forget();
    }
}

void CMeruvineEditor::close()
{
    AutoLock lock(&mEditorLock);
    Tarsis::idleList.remove(this);
    mParentSystemView = nullptr;
    releaseFrame();
}

void CMeruvineEditor::idle()
{
    if (!mEditorLock.tryEnter())
        return;   // close or destruction is running: skip this tick
    // No return may be added before leave: the lock is released by hand, and a held lock would
    // block close.
    if (mFrame != nullptr)
        mFrame->idle();
    onIdle();
    mEditorLock.leave();
}

void CMeruvineEditor::draw(const CRect* rect)
{
    if (mFrame == nullptr)
        return;
    CRect area = mFrame->getViewSize();
    if (rect != nullptr) {
        // Puts swapped edges in order: left 50 and right 10 become 10 and 50.
        area = CRect(std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
                     std::max(rect->left, rect->right), std::max(rect->top, rect->bottom));
    }
    CDrawContext* context = mFrame->createDrawContext();
    mFrame->drawRect(context, area);
    context->blit(nullptr);
    context->forget();
}

bool CMeruvineEditor::onKeyDown(MeruvKeyCode& keyCode)
{
    if (mFrame == nullptr)
        return false;
    // The frame works on a copy, so its changes to the key code do not reach the caller.
    MeruvKeyCode copy = keyCode;
    return mFrame->onKeyDown(copy) > 0;
}

bool CMeruvineEditor::onKeyUp(MeruvKeyCode& keyCode)
{
    if (mFrame == nullptr)
        return false;
    MeruvKeyCode copy = keyCode;
    return mFrame->onKeyUp(copy) > 0;
}

bool CMeruvineEditor::onWheel(float distance)
{
    if (mFrame == nullptr)
        return false;
    CPoint point;
    mFrame->getCurrentMouseLocation(point);
    // The frame reports screen coordinates: at scale 2, (200, 100) becomes (100, 50).
    point.x /= mScaleFactor;
    point.y /= mScaleFactor;
    return mFrame->onWheel(point, distance, mFrame->getCurrentMouseButtons());
}

void CMeruvineEditor::notifyProcessedSamples(int64_t, double)
{}

void CMeruvineEditor::beginEdit(Tarsis::ParameterProperty* property)
{
    if (mPlugin != nullptr)
        mPlugin->beginEdit(property);
}

void CMeruvineEditor::endEdit(Tarsis::ParameterProperty* property)
{
    if (mPlugin != nullptr)
        mPlugin->endEdit(property);
}

void CMeruvineEditor::performEdit(Tarsis::ParameterProperty* property)
{
    if (mPlugin != nullptr)
        mPlugin->performEdit(property);
}

void CMeruvineEditor::setSize(int width, int height)
{
    mRect = CRect(0.0, 0.0, double(width), double(height));
    if (mFrame != nullptr)
        mFrame->setSize(double(width), double(height));
}

bool CMeruvineEditor::requestSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    if (!isOpen()) {
        setSize(width, height);
        return true;
    }
    // The size is already in place, so the host is not asked.
    if (mRect.width() == double(width) && mRect.height() == double(height))
        return true;
    // mRect is not touched here; it changes when setSize is called.
    return mPlugin != nullptr && mPlugin->sizeEditorWindow(width, height);
}

void CMeruvineEditor::prepeareGUI(CFrame*)
{}

bool CMeruvineEditor::setBackground(CBitmap* bitmap)
{
    // Without a frame the bitmap is not kept for a later open.
    if (mFrame == nullptr)
        return false;
    mFrame->setBackground(bitmap);
    return true;
}

// open uses the result without a null check and releaseFrame gives back one reference, so an
// override must return a frame whose reference the editor may own.
CFrame* CMeruvineEditor::getNewCreateFrame(const CRect& rect, void* parentSystemView, CMeruvineEditor* editor)
{
    return new CFrame(rect, parentSystemView, editor);
}

float CMeruvineEditor::getEffectTempo() const
{
    return mPlugin != nullptr ? mPlugin->getCurrentHostTempo() : 0.0f;
}

CPoint& CMeruvineEditor::convertWorldToPlugin(CPoint& point) const
{
    point.x /= mScaleFactor;
    point.y /= mScaleFactor;
    return point;
}

CPoint& CMeruvineEditor::convertPluginToWorld(CPoint& point) const
{
    point.x *= mScaleFactor;
    point.y *= mScaleFactor;
    return point;
}

// Scales the caller's rectangle in place and also returns a copy of it.
CRect CMeruvineEditor::convertPluginToWorld(CRect& rect) const
{
    rect.left *= mScaleFactor;
    rect.top *= mScaleFactor;
    rect.right *= mScaleFactor;
    rect.bottom *= mScaleFactor;
    return rect;
}

}   // namespace Meruv
