// CPresetBrowser: construction, the three buttons, stepping through the presets and loading one.
// The menu and its commands are in CPresetBrowserMenu.cpp.
#include "CPresetBrowser.h"

#include "CBitmap.h"
#include "CFrame.h"
#include "COptionMenu.h"
#include "IPresetBrowserInterface.h"
#include "ParameterProperty.h"

#include <cmath>
#include <cstring>

using Meruv::CPoint;
using Meruv::CRect;

// Builds the preset selector from its settings, places and draws its buttons, and turns clicks
// into a step through the presets or a menu. A step refreshes the preset list, works out the
// neighbour of the current preset and hands its index to loadChosenPreset, which the menu code
// uses too. Loading goes through the preset interface and then writes the name property, which
// calls back into parameterChanged. That callback repaints and, while a rename is pending, passes
// the new text on as the preset's name.
Meruv::CView* CPresetBrowser::CInfo::createObject()
{
    mCreatedObject = new CPresetBrowser(this);
    return mCreatedObject;
}

CPresetBrowser::CPresetBrowser(CInfo* info)
    : CControl(info->getRect(), nullptr, 0, nullptr), mInfo(*info), mMenuFrame(info->mFrame),
      mPresetInterface(info->mPresetInterface),
      mMainMenu(new Meruv::COptionMenu(CRect(), nullptr, 0, nullptr, nullptr, 0)),
      mNameProperty(info->mNameProperty), mLeftArrow(info->mLeftArrow), mRightArrow(info->mRightArrow),
      mDownArrow(info->mDownArrow), mArrowOffsetX(info->mArrowOffsetX), mArrowOffsetY(info->mArrowOffsetY),
      mNameField(info->mNameField)
{
    // The settings were copied after createObject may have used them, so the copy drops the
    // pointer to any object created from them.
    mInfo.mCreatedObject = nullptr;
    if (mNameProperty) {
        // The first notification arrives inside this call. The rename flag is still false then, so
        // it only marks the control dirty and renames nothing.
        mNameProperty->AddListener(this, true);
    }
    mMainMenu->setFrame(mMenuFrame);
    layoutButtons();
    setDirty(true);
}

CPresetBrowser::~CPresetBrowser()
{
    if (mNameProperty) {
        // Listening ends before anything is released, so the property cannot call into a
        // half-destroyed browser.
        mNameProperty->ForgetListener(this);
    }
    if (mMenuFrame && mMenuFrame->getFocusView() == mMainMenu) {
        // The focus must leave the menu before its reference is given up, or the frame could keep
        // a pointer to a deleted view.
        mMenuFrame->setFocusView(nullptr);
    }
    mMainMenu->forget();
    releaseCategoryMenus();
}

Meruv::CView* CPresetBrowser::newCopy() const
{
    // The constructor takes a non-const pointer and this method is const, so it works on a local
    // copy. The new browser registers its own listener and takes its rectangle from the settings.
    CInfo info = mInfo;
    return new CPresetBrowser(&info);
}

bool CPresetBrowser::isTypeOf(const char* name) const
{
    return name && (std::strcmp(name, "CPresetBrowser") == 0 || std::strcmp(name, "CControl") == 0 ||
                    std::strcmp(name, "CView") == 0);
}

void CPresetBrowser::layoutButtons()
{
    if (!mLeftArrow || !mRightArrow) {
        return;   // without both arrows no button is shown
    }
    const double width = mLeftArrow->getWidth();
    // Each bitmap holds two frames, one above the other, so a button is half as high as its image.
    // All three buttons take the left arrow's size.
    const double height = mLeftArrow->getHeight() / 2.0;
    const double left = mSize.left + mArrowOffsetX;
    const double top = mSize.top + mArrowOffsetY;
    mLeftRect = CRect(left, top, left + width, top + height);
    mRightRect = mLeftRect;
    // With arrows 20 wide, the right button starts 21 after the left one and the down button 19
    // after that, at 40.
    mRightRect.offset(CPoint(std::trunc(width) + 1.0, 0.0));
    if (mDownArrow) {
        mDownRect = mRightRect;
        mDownRect.offset(CPoint(std::trunc(width) - 1.0, 0.0));
    }
}

void CPresetBrowser::draw(Meruv::CDrawContext* context)
{
    const struct
    {
        Meruv::CBitmap* bitmap;
        const CRect& rect;
        bool pressed;
    } buttons[] = {{mLeftArrow, mLeftRect, mLeftPressed},
                   {mRightArrow, mRightRect, mRightPressed},
                   {mDownArrow, mDownRect, mDownPressed}};
    for (const auto& button : buttons) {
        if (button.bitmap) {
            // The pressed state is the frame below the normal one.
            button.bitmap->draw(context, button.rect,
                                CPoint(0.0, button.pressed ? button.rect.height() : 0.0));
        }
    }
    setDirty(false);
}

int64_t CPresetBrowser::onMouseDown(const CPoint& where, int64_t buttons)
{
    // Command with the left button counts as the right button too.
    if ((buttons & Meruv::kCommand) && (buttons & Meruv::kLButton)) {
        // The left button's bit stays set, so the arrows are still tested first; a Command click
        // opens the menu only when it misses both of them.
        buttons |= Meruv::kRButton;
    }
    bool openMenu = false;
    if (buttons & Meruv::kLButton) {
        mLeftPressed = mLeftRect.pointInside(where);
        if (mLeftPressed) {
            setDirty(true);
            stepPreset(-1);
            // Capturing the mouse brings the release to onMouseUp, which clears the pressed state.
            return Meruv::kMouseDownCaptured;
        }
        mRightPressed = mRightRect.pointInside(where);
        if (mRightPressed) {
            setDirty(true);
            stepPreset(1);
            return Meruv::kMouseDownCaptured;
        }
        if (buttons & Meruv::kRButton) {
            openMenu = true;
        } else {
            mDownPressed = mDownRect.pointInside(where);
            openMenu = mDownPressed;
        }
    } else {
        openMenu = (buttons & Meruv::kRButton) != 0;
    }
    if (!openMenu) {
        return Meruv::kMouseDownNoTarget;
    }
    if (mDownPressed) {
        // Marked before the menu opens, because openContextMenu returns only once the menu has
        // closed.
        setDirty(true);
    }
    CPoint at = where;
    openContextMenu(at);
    // The press ends here and not in onMouseUp, since the mouse is not captured on this path.
    mDownPressed = false;
    setDirty(true);
    return Meruv::kMouseDownTakenNoCapture;
}

int64_t CPresetBrowser::onMouseUp(const CPoint&, int64_t)
{
    mLeftPressed = mRightPressed = mDownPressed = false;
    setDirty(true);
    return 1;
}

int64_t CPresetBrowser::onMouseMoved(const CPoint&, int64_t)
{
    return Meruv::kMouseDownNoTarget;
}

void CPresetBrowser::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (!isOwnerThread()) {
        postDirty();   // the name property is set on the main thread; nothing else reaches here
        return;
    }
    setDirty(true);
    if (parameter == mNameProperty && mRenamePending && mPresetInterface) {
        // Cleared before the call, so a change of the name property made during the rename does
        // not start a second one.
        mRenamePending = false;
        const char* text = static_cast<const char*>(mNameProperty->getDataPointer());
        mPresetInterface->renameCurrentPreset(text ? text : "");
    }
}

int64_t CPresetBrowser::notify(Meruv::CBaseObject* sender, const char* message)
{
    if (message == kNotifyPresetFolderChanged && mPresetInterface) {
        mPresetInterface->notify(this, message);
    }
    return CControl::notify(sender, message);
}

// Stepping and loading

void CPresetBrowser::stepPreset(int direction)
{
    if (!mPresetInterface) {
        return;
    }
    mPresetInterface->refresh_list();
    // Read after the refresh, because a list that has been read again may give the current preset
    // another index.
    const int current = mPresetInterface->getCurrentIndex();
    // The presets of category folders first, then those of the preset folder itself.
    std::vector<int> order;
    // Two passes keep the list order inside each group. Categories "Bass", none and "Lead" at
    // indexes 0, 1 and 2 give the order 0, 2, 1.
    for (const bool withCategory : {true, false}) {
        for (int index = 0; index < mPresetInterface->getNumPresets(); ++index) {
            const IPresetBrowserInterface::PRESET_INFO* info = mPresetInterface->getPresetInfo(index);
            if (info && info->category.empty() != withCategory) {
                order.push_back(index);
            }
        }
    }
    // Stays -1 when the current preset is not in the list; a step forward then takes the first
    // entry and a step back the last.
    int position = -1;
    for (size_t at = 0; at < order.size(); ++at) {
        if (order[at] == current) {
            position = int(at);
        }
    }
    int target = -1;
    if (!order.empty()) {
        const int count = int(order.size());
        // With three presets, forward from position 2 wraps to 0 and back from position 0 wraps to
        // 2.
        position = direction < 0 ? (position - 1 < 0 ? count - 1 : position - 1)
                                 : (position + 1 >= count ? 0 : position + 1);
        target = order[size_t(position)];
    }
    loadChosenPreset(target, false);
}

// Needs a preset interface: stepPreset and openContextMenu both return early without one. An index
// without an entry is still passed to loadPreset, but the name and the readout then stay as they
// are.
void CPresetBrowser::loadChosenPreset(int index, bool fromMenu)
{
    mPresetInterface->loadPreset(index);
    if (const IPresetBrowserInterface::PRESET_INFO* info = mPresetInterface->getPresetInfo(index)) {
        // Copied first: the entry belongs to the list, which the calls below may read again.
        const std::string name = info->name;
        mPresetInterface->setPresetName(name.c_str());
        if (mNameProperty) {
            mNameProperty->setValue(name.c_str());
        }
        if (mFrame) {
            mFrame->setDataReadOutText(name.c_str());
        }
    }
    setDirty(true);
    if (fromMenu && mFrame) {
        mFrame->setDirty(true);
    }
}
