// One entry of an option menu: title, key equivalent, submenu, icon and flags.
#pragma once

#include "CBaseObject.h"

namespace Meruv {

class CBitmap;
class COptionMenu;

// Items are reference counted: a menu's list holds one reference to each item, and an item holds
// one reference to its submenu and its icon. Main thread.
class CMenuItem : public CBaseObject
{
public:
    enum Flags : long
    {
        kDisabled = 1,
        kTitle = 2,   // an indented heading that cannot be chosen
        kChecked = 4,
        kSeparator = 8
    };

    // A copy of the title (null gives no title), no key, no submenu, no icon.
    CMenuItem(const char* title, long flags = 0);
    ~CMenuItem() override;
    CMenuItem(const CMenuItem&) = delete;
    CMenuItem& operator=(const CMenuItem&) = delete;

    virtual void setTitle(const char* title);
    // Takes a reference to the submenu and releases the previous one.
    virtual void setSubmenu(COptionMenu* submenu);
    // A copy of a non-null key; the modifiers (0x10 shift, 0x20 command, 0x40 option, 0x80 control)
    // are always stored.
    virtual void setKey(const char* key, long keyModifiers = 0);
    virtual void setEnabled(bool enabled);
    virtual void setChecked(bool checked);
    virtual void setIsTitle(bool isTitle);
    virtual void setIsSeparator(bool isSeparator);
    // Takes a reference to the icon and releases the previous one.
    virtual void setIcon(CBitmap* icon);

    const char* getTitle() const { return mTitle; }
    const char* getKey() const { return mKey; }
    long getKeyModifiers() const { return mKeyModifiers; }
    COptionMenu* getSubmenu() const { return mSubmenu; }
    CBitmap* getIcon() const { return mIcon; }
    long getFlags() const { return mFlags; }
    bool isEnabled() const { return (mFlags & kDisabled) == 0; }
    bool isChecked() const { return (mFlags & kChecked) != 0; }
    bool isTitle() const { return (mFlags & kTitle) != 0; }
    bool isSeparator() const { return (mFlags & kSeparator) != 0; }

private:
    void setFlag(long flag, bool on);

    char* mTitle = nullptr;
    char* mKey = nullptr;
    COptionMenu* mSubmenu = nullptr;
    CBitmap* mIcon = nullptr;
    long mFlags = 0;
    long mKeyModifiers = 0;
};

}   // namespace Meruv
