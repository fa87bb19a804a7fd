// The pop-up menu control: shows its current item and opens the platform's menu when clicked.
#pragma once

#include <vector>

#include "CMenuItem.h"
#include "CParamDisplay.h"

namespace Meruv {

// Items are kept in menu order; positions count separators unless a call says otherwise. The chosen
// item's position becomes the value of the menu it was chosen in (this menu or a submenu), whose
// attached parameter is set to it and whose listener is told, all inside one edit gesture of this
// menu. A menu made with a parameter and its value names follows the parameter.
//
// Threads: main thread, except parameterChanged (see CControl), which off the main thread only
// records the change; the main thread then applies the parameter's current value.
class COptionMenu : public CParamDisplay
{
public:
    COptionMenu(const CRect& size, CControlListener* listener, long tag, CBitmap* background = nullptr,
                CBitmap* pressedBackground = nullptr, long style = 0);
    // One item per name ("-" gives a separator); attached to the parameter and listening to it.
    // The names are read only here.
    COptionMenu(const CRect& size, Tarsis::ParameterProperty* parameter, const char** names, int count);
    // Shares the items (one more reference each); no current item, no last choice, no prefix
    // numbers and no parameter.
    COptionMenu(const COptionMenu& other);
    ~COptionMenu() override;

    void draw(CDrawContext* context) override;
    // Selects the item floor(value + 0.02); a value outside the items changes nothing.
    void setValue(float value) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    const char* getClassName() const override { return "COptionMenu"; }

    // Takes over the caller's reference. Index -1 (any negative index) or one at or past the end
    // appends; any other inserts before that position. A null item is refused (null).
    virtual CMenuItem* addEntry(CMenuItem* item, long index = -1);
    virtual CMenuItem* addEntry(COptionMenu* submenu, const char* title);
    // The title "-" appends a separator whatever the index and flags.
    virtual CMenuItem* addEntry(const char* title, long index = -1, long flags = 0);
    virtual CMenuItem* addSeparator();
    virtual CMenuItem* getCurrent() const;
    // Without countSeparators, the separators up to the current item are not counted.
    virtual long getCurrentIndex(bool countSeparators = false) const;
    // Null past the end or for an empty menu; the first item for any index <= 0.
    virtual CMenuItem* getEntry(long index) const;
    virtual const std::vector<CMenuItem*>& getItems() const { return mMenuItems; }
    virtual long getNbEntries() const { return long(mMenuItems.size()); }
    // False when countSeparators is set and the position holds no item or a separator.
    virtual bool setCurrent(long index, bool countSeparators = true);
    virtual bool removeEntry(long index);
    virtual bool removeAllEntry();
    virtual bool checkEntry(long index, bool checked);
    virtual bool checkEntryAlone(long index);
    virtual bool isCheckEntry(long index) const;
    virtual void setNbItemsPerColumn(long count) { mNbItemsPerColumn = count; }
    virtual long getNbItemsPerColumn() const { return mNbItemsPerColumn; }
    // 0 to 4; other values are ignored. 2, 3 and 4 show item numbers of 1, 2 and 3 digits.
    virtual void setPrefixNumbers(long digits);
    // Runs the platform's pop-up menu; true when an item was chosen.
    virtual bool popUp();

    long getPrefixNumbers() const { return mPrefixNumbers; }
    CBitmap* getPressedBackground() const { return mBgWhenClick; }
    // The menu of the last choice and its value as an index; -1 without a choice.
    COptionMenu* getLastItemMenu(long& index) const;

protected:
    void applyPostedChanges() override;
    void applyParameterValue(Tarsis::ParameterProperty* parameter);

private:
    std::vector<CMenuItem*> mMenuItems;
    long mCurrentIndex = -1;
    CBitmap* mBgWhenClick = nullptr;
    long mNbItemsPerColumn = -1;
    long mPrefixNumbers = 0;
    COptionMenu* mLastMenu = nullptr;
};

}   // namespace Meruv
