// Option menu: item list, current item, drawing and the pop-up gesture.
#include "COptionMenu.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CBitmap.h"
#include "CFrame.h"
#include "IPlatformOptionMenu.h"
#include "ParameterProperty.h"

namespace Meruv {

// Keeps the items and current position of a pop-up menu and turns a click into a value change.
// onMouseDown calls popUp, which runs the platform menu and passes the choice to the chosen menu's
// setValue, then to that menu's parameter and listener. Changes of the parameter come back through
// parameterChanged and applyParameterValue into the same setValue. mCurrentIndex counts separators
// and is the position that draw and getCurrent look up. The list owns a reference to an item from
// addEntry until removal or destruction.
COptionMenu::COptionMenu(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                         CBitmap* pressedBackground, long style)
    : CParamDisplay(size, background, style), mBgWhenClick(pressedBackground)
{
    mListener = listener;
    mTag = tag;
    if (mBgWhenClick != nullptr)
        mBgWhenClick->remember();
}

COptionMenu::COptionMenu(const CRect& size, Tarsis::ParameterProperty* parameter, const char** names,
                         int count)
    : CParamDisplay(size, nullptr, 0)
{
    // The items must exist before the parameter is listened to: setValue ignores a value that has
    // no item, so on an empty menu it would select nothing.
    for (int i = 0; names != nullptr && i < count; ++i)
        addEntry(names[i], -1, 0);
    setAttachedProperty(parameter);
    if (parameter != nullptr)
        parameter->AddListener(this, true);
}

COptionMenu::COptionMenu(const COptionMenu& other)
    : CParamDisplay(other), mMenuItems(other.mMenuItems), mBgWhenClick(other.mBgWhenClick),
      mNbItemsPerColumn(other.mNbItemsPerColumn)
{
    // The copy holds the same item objects, not duplicates, so a check mark set through one menu
    // shows in the other.
    for (CMenuItem* item : mMenuItems)
        item->remember();
    if (mBgWhenClick != nullptr)
        mBgWhenClick->remember();
}

COptionMenu::~COptionMenu()
{
    // The parameter must drop this listener before the menu is gone, or it would go on notifying a
    // destroyed object.
    if (mAttachedProperty != nullptr)
        mAttachedProperty->ForgetListener(this);
    for (CMenuItem* item : mMenuItems)
        item->forget();
    if (mBgWhenClick != nullptr)
        mBgWhenClick->forget();
}

bool COptionMenu::isTypeOf(const char* name) const
{
    return name != nullptr && (std::strcmp(name, "COptionMenu") == 0 || CParamDisplay::isTypeOf(name));
}

CView* COptionMenu::newCopy() const
{
    return new COptionMenu(*this);
}

CMenuItem* COptionMenu::addEntry(CMenuItem* item, long index)
{
    if (item == nullptr)
        return nullptr;
    // With three items, index 1 inserts before the second one, while -1 and 3 both append.
    if (index < 0 || index >= getNbEntries())
        mMenuItems.push_back(item);
    else
        mMenuItems.insert(mMenuItems.begin() + index, item);
    return item;
}

CMenuItem* COptionMenu::addEntry(COptionMenu* submenu, const char* title)
{
    CMenuItem* item = new CMenuItem(title, 0);
    item->setSubmenu(submenu);
    mMenuItems.push_back(item);
    return item;
}

CMenuItem* COptionMenu::addEntry(const char* title, long index, long flags)
{
    // This test comes first so that a "-" never becomes an ordinary item with a dash as its title.
    if (title != nullptr && std::strcmp(title, "-") == 0)
        return addSeparator();
    return addEntry(new CMenuItem(title, flags), index);
}

CMenuItem* COptionMenu::addSeparator()
{
    CMenuItem* item = new CMenuItem("", CMenuItem::kSeparator);
    mMenuItems.push_back(item);
    return item;
}

CMenuItem* COptionMenu::getEntry(long index) const
{
    // The empty test is needed besides the range test: index -1 passes the latter on an empty menu
    // and would reach front().
    if (mMenuItems.empty() || index >= getNbEntries())
        return nullptr;
    if (index <= 0)
        return mMenuItems.front();
    return mMenuItems[size_t(index)];
}

CMenuItem* COptionMenu::getCurrent() const
{
    return getEntry(mCurrentIndex);
}

long COptionMenu::getCurrentIndex(bool countSeparators) const
{
    if (countSeparators)
        return mCurrentIndex;
    // The reverse of setCurrent without countSeparators: for the items A, separator, B and
    // position 2, one separator is passed and the result is 1.
    long separators = 0;
    for (long i = 0; i <= mCurrentIndex && i < getNbEntries(); ++i) {
        if (mMenuItems[size_t(i)]->isSeparator())
            ++separators;
    }
    return mCurrentIndex - separators;
}

bool COptionMenu::setCurrent(long index, bool countSeparators)
{
    const long count = getNbEntries();
    if (countSeparators) {
        if (index < 0 || index >= count || mMenuItems[size_t(index)]->isSeparator())
            return false;
    } else {
        // index counts only real items: every separator passed on the way moves it one further.
        for (long i = 0; i <= index && i < count; ++i) {
            if (mMenuItems[size_t(i)]->isSeparator())
                ++index;
        }
    }
    mCurrentIndex = index;
    CMenuItem* item = index >= 0 && index < count ? mMenuItems[size_t(index)] : nullptr;
    // In this style a choice flips the item's own mark and leaves the marks of the others alone,
    // unlike checkEntryAlone.
    if (item != nullptr && (mStyle & kMultipleCheckStyle) != 0)
        item->setChecked(!item->isChecked());
    setDirty(true);
    return true;
}

bool COptionMenu::removeEntry(long index)
{
    // getEntry maps a negative index to the first item, so -1 removes that one and does not fail.
    CMenuItem* item = getEntry(index);
    if (item == nullptr)
        return false;
    mMenuItems.erase(std::remove(mMenuItems.begin(), mMenuItems.end(), item), mMenuItems.end());
    item->forget();
    return true;
}

bool COptionMenu::removeAllEntry()
{
    for (CMenuItem* item : mMenuItems)
        item->forget();
    mMenuItems.clear();
    return true;
}

bool COptionMenu::checkEntry(long index, bool checked)
{
    CMenuItem* item = getEntry(index);
    if (item == nullptr)
        return false;
    item->setChecked(checked);
    return true;
}

bool COptionMenu::checkEntryAlone(long index)
{
    // An index that matches no position clears every check mark.
    for (size_t i = 0; i < mMenuItems.size(); ++i)
        mMenuItems[i]->setChecked(long(i) == index);
    return true;
}

bool COptionMenu::isCheckEntry(long index) const
{
    const CMenuItem* item = getEntry(index);
    return item != nullptr && item->isChecked();
}

void COptionMenu::setPrefixNumbers(long digits)
{
    if (digits >= 0 && digits <= 4)
        mPrefixNumbers = digits;
}

COptionMenu* COptionMenu::getLastItemMenu(long& index) const
{
    // popUp gives the chosen menu its index as the value, so the value converts straight back to a
    // position.
    index = mLastMenu != nullptr ? long(mLastMenu->getValue()) : -1;
    return mLastMenu;
}

void COptionMenu::setValue(float value)
{
    // Compared as a float first: a value far out of range (or not a number) selects nothing.
    const float rounded = std::floor(value + 0.02f);
    // Written as a negated range test because comparisons with a NaN are false, so a NaN returns
    // here too. The conversion to long below therefore gets a number within the items.
    if (!(rounded >= 0.0f && rounded < float(getNbEntries())))
        return;
    const long index = long(rounded);
    mCurrentIndex = index;
    if ((mStyle & kCheckStyle) != 0)
        checkEntryAlone(index);
    mValue = value;
    setDirty(true);
}

void COptionMenu::draw(CDrawContext* context)
{
    // Before a choice mCurrentIndex is -1, which getEntry maps to the first item, so a fresh menu
    // shows its first title. A null background makes drawText fall back to the view's own bitmap.
    const CMenuItem* item = getEntry(mCurrentIndex);
    CBitmap* background = mFrame != nullptr && mFrame->getFocusView() == this ? mBgWhenClick : nullptr;
    drawText(context, item != nullptr ? item->getTitle() : nullptr, background);
}

int64_t COptionMenu::onMouseDown(const CPoint&, int64_t buttons)
{
    // One of the three bits is enough to open the menu; other clicks are left to other targets.
    if ((buttons & (kLButton | kRButton | kControl)) == 0)
        return kMouseDownNoTarget;
    if (mBgWhenClick != nullptr)
        setDirty(true);
    popUp();
    // The menu has already run inside popUp, so there is no drag to follow and no capture is asked
    // for.
    return kMouseDownTakenNoCapture;
}

bool COptionMenu::popUp()
{
    if (mFrame == nullptr)
        return false;
    // Cleared before the menu opens, so that after a cancelled pop-up getLastItemMenu reports no
    // choice and not the one before.
    mLastMenu = nullptr;
    IPlatformOptionMenu* platformMenu = mFrame->createOptionMenu();
    if (platformMenu == nullptr)
        return false;
    // The listener may take the menu out of its container while it is told; keep it alive.
    remember();
    const COptionMenuChoice choice = platformMenu->openMenu(this);
    COptionMenu* chosen = choice.menu;
    if (chosen != nullptr) {
        // The edit gesture belongs to this menu even when the item was chosen in a submenu; value,
        // parameter and listener are those of the chosen menu.
        beginEdit();
        // Set before the listener is told, so that the listener can already ask getLastItemMenu
        // which menu and item were chosen.
        mLastMenu = chosen;
        chosen->setValue(float(choice.index));
        setDirty(true);
        if (chosen->getAttachedProperty() != nullptr)
            chosen->getAttachedProperty()->setValue(float(choice.index));
        if (chosen->getListener() != nullptr)
            chosen->getListener()->valueChanged(chosen);
        endEdit();
    }
    platformMenu->forget();
    // Balances remember() above and may destroy this menu, so no member may be touched after it;
    // the result comes from a local variable.
    forget();
    return chosen != nullptr;
}

void COptionMenu::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    if (parameter == nullptr)
        return;
    // Off the owner thread nothing in the view is touched; applyPostedChanges later reads the
    // parameter's current value, so intermediate values may be skipped.
    if (!isOwnerThread()) {
        postChange();
        return;
    }
    // The visibility and enable bindings of the control base hold for menus too.
    applyBindingState(parameter);
    applyParameterValue(parameter);
}

void COptionMenu::applyParameterValue(Tarsis::ParameterProperty* parameter)
{
    // A parameter other than the attached one leaves the selection alone and just causes a redraw.
    if (parameter != nullptr && parameter == mAttachedProperty)
        setValue(parameter->getCurrentValue());
    setDirty(true);
    if (mFrame != nullptr)
        mFrame->setDirty(true);
}

void COptionMenu::applyPostedChanges()
{
    CParamDisplay::applyPostedChanges();
    applyParameterValue(mAttachedProperty);
}

}   // namespace Meruv
