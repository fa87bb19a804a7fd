// Menu item: owned texts, counted submenu and icon, flags.
#include "CMenuItem.h"

#include <cstring>

#include "CBitmap.h"
#include "COptionMenu.h"

namespace Meruv {
namespace {

// Keeps a menu item's texts as private copies, its submenu and icon as counted references, and its
// states as bits of mFlags. Setters take the new copy or reference before releasing the old one,
// and the destructor releases whatever is left.
char* copyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

}   // namespace

CMenuItem::CMenuItem(const char* title, long flags) : mTitle(copyText(title)), mFlags(flags)
{}

CMenuItem::~CMenuItem()
{
    if (mIcon != nullptr)
        mIcon->forget();
    if (mSubmenu != nullptr)
        mSubmenu->forget();
    delete[] mTitle;
    delete[] mKey;
}

void CMenuItem::setTitle(const char* title)
{
    char* copy = copyText(title);   // before freeing: title may be the item's own text
    delete[] mTitle;
    mTitle = copy;
}

void CMenuItem::setSubmenu(COptionMenu* submenu)
{
    if (submenu != nullptr)
        submenu->remember();   // first: the new submenu may be the current one
    if (mSubmenu != nullptr)
        mSubmenu->forget();
    mSubmenu = submenu;
}

void CMenuItem::setKey(const char* key, long keyModifiers)
{
    // A null key removes the stored one; as in setTitle, the copy comes first because key may be
    // the item's own text.
    char* copy = copyText(key);
    delete[] mKey;
    mKey = copy;
    mKeyModifiers = keyModifiers;
}

void CMenuItem::setFlag(long flag, bool on)
{
    // Other bits stay as they are: clearing kChecked in flags 5 gives 5 & ~4 = 1, still disabled.
    if (on)
        mFlags |= flag;
    else
        mFlags &= ~flag;
}

void CMenuItem::setEnabled(bool enabled)
{
    // Inverted, because the bit stands for disabled; flags of 0 mean an enabled item.
    setFlag(kDisabled, !enabled);
}

void CMenuItem::setChecked(bool checked)
{
    setFlag(kChecked, checked);
}

void CMenuItem::setIsTitle(bool isTitle)
{
    setFlag(kTitle, isTitle);
}

void CMenuItem::setIsSeparator(bool isSeparator)
{
    setFlag(kSeparator, isSeparator);
}

void CMenuItem::setIcon(CBitmap* icon)
{
    // Same order as in setSubmenu: setting the current icon again must not drop its last
    // reference.
    if (icon != nullptr)
        icon->remember();
    if (mIcon != nullptr)
        mIcon->forget();
    mIcon = icon;
}

}   // namespace Meruv
