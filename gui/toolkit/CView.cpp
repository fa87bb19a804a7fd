// The base view: flags, dirty marking, defaults of every event, tree membership and attributes.
#include "CView.h"

#include <cstdlib>
#include <cstring>

#include "CBitmap.h"
#include "CFrame.h"
#include "CMeruvineEditor.h"
#include "CViewContainer.h"
#include "TarsisOS.h"

namespace Meruv {
namespace {

// Shared by all views and only ever raised, so a caller that kept an earlier number can tell that
// some view has posted since.
std::atomic<uint64_t> gPostedDirtySequence{0};

}   // namespace

// A node of the view's singly linked attribute list. The first size bytes of data are valid and
// size never exceeds capacity. The buffer comes from malloc and must go back through free, while
// the node itself uses new and delete.
struct CView::Attribute
{
    Attribute* next = nullptr;
    unsigned char* data = nullptr;
    int64_t size = 0;
    int64_t capacity = 0;
    uint32_t id = 0;
};

CView::CView(const CRect& size) : mSize(size), mMouseableArea(size)
{}

// The copy shares the background bitmap but gets its own attribute buffers. Parent, frame and
// attached state are not taken over, so the copy has to be attached by itself.
CView::CView(const CView& other)
    : CBaseObject(other), mSize(other.mSize), mMouseableArea(other.mMouseableArea),
      mMouseEnabled(other.mMouseEnabled), mTransparent(other.mTransparent), mWantsFocus(other.mWantsFocus),
      mWheelActive(other.mWheelActive), mBackground(other.mBackground)
{
    // The copy is one more holder of the bitmap; this balances the forget in its destructor.
    if (mBackground != nullptr)
        mBackground->remember();
    for (const Attribute* entry = other.mAttributes; entry != nullptr; entry = entry->next)
        setAttribute(entry->id, entry->size, entry->data);
}

CView::~CView()
{
    if (mBackground != nullptr)
        mBackground->forget();
    freeAttributes();
    // Gives back the reference taken in setFrame. A frame that is its own mFrame took none, so it
    // must not release one.
    if (mFrame != nullptr && mFrame != static_cast<CView*>(this))
        mFrame->forget();
}

void CView::freeAttributes()
{
    while (mAttributes != nullptr) {
        // The link is read before the node is deleted.
        Attribute* next = mAttributes->next;
        std::free(mAttributes->data);
        delete mAttributes;
        mAttributes = next;
    }
}

void CView::draw(CDrawContext* context)
{
    if (mBackground != nullptr) {
        if (mTransparent)
            mBackground->drawTransparent(context, mSize, CPoint());
        else
            mBackground->draw(context, mSize, CPoint());
    }
    // Clearing only resets the flag; it adds no dirty rectangle, so drawing does not ask for
    // another draw.
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect&)
{
    draw(context);
}

// Edges count as overlap: a view ending at x = 10 and a rectangle starting at x = 10 still meet.
bool CView::checkUpdate(const CRect& rect) const
{
    return !(mSize.left > rect.right || rect.left > mSize.right || mSize.top > rect.bottom ||
             mSize.bottom < rect.top);
}

void CView::setDirty(bool flag)
{
    mDirty = flag;
    // Without a frame the flag is still kept, but there is no dirty list to add to. With one, only
    // the visible part is added, converted to frame coordinates.
    if (!flag || mFrame == nullptr)
        return;
    mFrame->addDirtyRect(mFrame->localRectToFrameRect(this, getVisibleSize()), this);
}

void CView::postDirty()
{
    // The flag is stored before the counter rises. A reader that sees the new number through
    // getPostedDirtySequence therefore also sees the flag. Nothing here touches the frame or its
    // dirty list, unlike setDirty.
    mDirtyPosted.store(true, std::memory_order_release);
    gPostedDirtySequence.fetch_add(1, std::memory_order_acq_rel);
}

uint64_t CView::getPostedDirtySequence()
{
    return gPostedDirtySequence.load(std::memory_order_acquire);
}

void CView::invalidRect(const CRect& rect)
{
    // A detached or hidden view drops the request. Otherwise it climbs from parent to parent, each
    // applying its own check, and the frame is called directly only by a view without a parent.
    if (!mAttached || !mVisible)
        return;
    if (mParent != nullptr)
        mParent->invalidRect(rect);
    else if (mFrame != nullptr)
        mFrame->invalidRect(rect);
}

void CView::setVisible(bool flag)
{
    mVisible = flag;
    // Hiding marks the area dirty as well, so what the view last drew there can be painted over.
    setDirty(true);
}

void CView::setEnabled(bool flag)
{
    mEnabled = flag;
    setDirty(true);
}

int64_t CView::onMouseDown(const CPoint&, int64_t)
{
    return kMouseDownNotHandled;
}

int64_t CView::onMouseUp(const CPoint&, int64_t)
{
    return 0;
}

int64_t CView::onMouseMoved(const CPoint&, int64_t)
{
    return 0;
}

int64_t CView::onMouseEntered(const CPoint&, int64_t)
{
    return 0;
}

int64_t CView::onMouseExited(const CPoint&, int64_t)
{
    return 0;
}

bool CView::hitTest(const CPoint& where, int64_t)
{
    // Tests the mouseable area, which may differ from the view's rectangle. All four edges belong
    // to it.
    return where.x >= mMouseableArea.left && where.x <= mMouseableArea.right &&
           where.y >= mMouseableArea.top && where.y <= mMouseableArea.bottom;
}

bool CView::onWheel(const CPoint&, float, int64_t)
{
    return false;
}

bool CView::onWheel(const CPoint& where, CMouseWheelAxis axis, float distance, int64_t buttons)
{
    // Folds both axes into the one-distance version, which is the one a simple view overrides.
    // Horizontal movement changes sign unless Shift is held: a distance of 2 on the other axis
    // arrives as -2, with Shift as 2.
    if (axis == kMouseWheelAxisY || (buttons & kShift) != 0)
        return onWheel(where, distance, buttons);
    return onWheel(where, -distance, buttons);
}

CRect& CView::getMouseableArea(CRect& rect) const
{
    rect = mMouseableArea;
    return rect;
}

bool CView::onDrop(CDragContainer*, const CPoint&)
{
    return false;
}

void CView::onDragEnter(CDragContainer*, const CPoint&)
{}

void CView::onDragLeave(CDragContainer*, const CPoint&)
{}

void CView::onDragMove(CDragContainer*, const CPoint&)
{}

int64_t CView::onKeyDown(MeruvKeyCode&)
{
    return -1;
}

int64_t CView::onKeyUp(MeruvKeyCode&)
{
    return -1;
}

void CView::setViewSize(const CRect& rect, bool invalid)
{
    // The old area must be added before mSize changes, or the place the view leaves would not be
    // redrawn. setDirty below then adds the new area. The mouseable area is not moved along; a
    // caller or subclass that wants it to follow has to set it.
    if (invalid && mFrame != nullptr)
        mFrame->addDirtyRect(mFrame->localRectToFrameRect(this, getVisibleSize()), this);
    mSize = rect;
    if (invalid)
        setDirty(true);
}

CRect& CView::getViewSize(CRect& rect) const
{
    rect = mSize;
    return rect;
}

CRect CView::getVisibleSize() const
{
    // The type check is what makes the static_cast valid. Containers do the clipping; with a
    // parent of another type the frame does it, and with neither a default rectangle comes back.
    if (mParent != nullptr && mParent->isTypeOf("CViewContainer"))
        return static_cast<const CViewContainer*>(mParent)->getVisibleSize(mSize);
    if (mFrame != nullptr)
        return mFrame->getVisibleSize(mSize);
    return CRect();
}

CPoint& CView::frameToLocal(CPoint& point) const
{
    // A plain view has no coordinate origin of its own, so the conversion is left to the container
    // around it. The point is changed in place and the same reference returned; outside a
    // container it stays as it is.
    if (mParent != nullptr && mParent->isTypeOf("CViewContainer"))
        return mParent->frameToLocal(point);
    return point;
}

CPoint& CView::localToFrame(CPoint& point) const
{
    if (mParent != nullptr && mParent->isTypeOf("CViewContainer"))
        return mParent->localToFrame(point);
    return point;
}

void CView::setBackground(CBitmap* bitmap)
{
    if (mBackground != nullptr)
        mBackground->forget();
    mBackground = bitmap;
    if (mBackground != nullptr)
        mBackground->remember();
    setDirty(true);
}

bool CView::removed(CView*)
{
    if (!mAttached)
        return false;
    // The frame is told first, while mParent and mFrame are still set, so it can drop what it
    // holds on this view.
    if (mFrame != nullptr)
        mFrame->onViewRemoved(this);
    mParent = nullptr;
    // Releases the reference on the frame that attached took through setFrame.
    setFrame(nullptr);
    mAttached = false;
    return true;
}

bool CView::attached(CView* parent)
{
    // A view has one parent at a time: it must be removed before it can be attached elsewhere, and
    // a second call changes nothing.
    if (mAttached)
        return false;
    mParent = parent;
    // A null parent, or one that has no frame yet, leaves mFrame null, yet the view still counts
    // as attached.
    setFrame(parent != nullptr ? parent->getFrame() : nullptr);
    mAttached = true;
    return true;
}

void CView::setFrame(CFrame* frame)
{
    // A frame is its own mFrame without counting it; a reference to itself would keep it alive
    // forever.
    if (frame == static_cast<CView*>(this)) {
        mFrame = frame;
        return;
    }
    CFrame* old = mFrame;
    mFrame = frame;
    // The new frame is remembered before the old one is forgotten, so passing the current frame
    // again cannot drop its last reference in between.
    if (mFrame != nullptr)
        mFrame->remember();
    if (old != nullptr && old != static_cast<CView*>(this))
        old->forget();
}

CMeruvineEditor* CView::getEditor() const
{
    return mFrame != nullptr ? mFrame->getEditor() : nullptr;
}

bool CView::isTypeOf(const char* name) const
{
    // Each class compares its own name and then asks its base, so the chain of calls ends here.
    return name != nullptr && std::strcmp(name, "CView") == 0;
}

CView* CView::newCopy() const
{
    return new CView(*this);
}

float CView::getSampleRate() const
{
    CMeruvineEditor* editor = getEditor();
    if (editor != nullptr && editor->getPlugin() != nullptr)
        return editor->getPlugin()->getSampleRate();
    // Used while the view has no frame, the frame no editor or the editor no plugin, so callers
    // get a usable rate before everything is connected.
    return 44100.0f;
}

bool CView::takesModifierClick(int64_t)
{
    return false;
}

bool CView::isVisible() const
{
    if (!mVisible)
        return false;
    // At the top of the tree the view's own flag decides alone.
    if (mParent == nullptr)
        return true;
    const CRect& parentSize = mParent->getViewSize();
    CRect shown = mSize;
    // The view's rectangle is relative to its parent, so it is clipped to the parent's size moved
    // to the origin. In a parent 100 wide, a view from 80 to 150 keeps 80 to 100 and counts as
    // visible if the ancestors are too.
    shown.bound(CRect(0.0, 0.0, parentSize.width(), parentSize.height()));
    return !shown.isEmpty() && mParent->isVisible();
}

bool CView::getAttribute(uint32_t id, int64_t inSize, void* outData, int64_t& outSize) const
{
    for (const Attribute* entry = mAttributes; entry != nullptr; entry = entry->next) {
        if (entry->id != id)
            continue;
        // Too small a buffer fails without a partial copy and leaves outSize unchanged: 4 bytes
        // offered for 8 stored gives false.
        if (inSize < entry->size)
            return false;
        // With a null outData only the size is reported, though inSize must still be large enough.
        if (entry->size > 0 && outData != nullptr)
            std::memcpy(outData, entry->data, size_t(entry->size));
        outSize = entry->size;
        return true;
    }
    return false;
}

bool CView::setAttribute(uint32_t id, int64_t size, const void* data)
{
    Attribute* entry = mAttributes;
    Attribute* last = nullptr;
    // The walk remembers the last node, so a new id is appended at the end and the list keeps its
    // insertion order, also when a view is copied.
    while (entry != nullptr && entry->id != id) {
        last = entry;
        entry = entry->next;
    }
    if (entry == nullptr) {
        entry = new Attribute;
        entry->id = id;
        if (last != nullptr)
            last->next = entry;
        else
            mAttributes = entry;
    }
    // Emptying keeps the entry and its buffer: getAttribute then still finds the id and reports
    // size 0.
    if (size < 1 || data == nullptr) {
        entry->size = 0;
        return true;
    }
    // Buffers only grow. After 16 bytes, storing 4 reuses the same block with size 4 and capacity
    // 16.
    if (size > entry->capacity) {
        unsigned char* grown = static_cast<unsigned char*>(std::malloc(size_t(size)));
        // The old buffer is still in place here, so a failed allocation leaves the previous value
        // intact; a newly added id stays as an empty entry.
        if (grown == nullptr)
            return false;
        std::free(entry->data);
        entry->data = grown;
        entry->capacity = size;
    }
    std::memcpy(entry->data, data, size_t(size));
    entry->size = size;
    return true;
}

}   // namespace Meruv
