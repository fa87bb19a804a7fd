// Option menu tests: menus bound to a parameter's value names, scripted choices through the
// headless backend (also in submenus) with the host's gestures, item lists, indexes and copies.
#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "CBitmap.h"
#include "CFontDesc.h"
#include "COptionMenu.h"
#include "CTextLabel.h"
#include "ControlTestSupport.h"

namespace Meruv::ControlTest {
namespace {

// The platform's part of a choice: the chosen menu's value becomes the chosen position.
COptionMenuChoice choose(COptionMenu* menu, int32_t index)
{
    // The returned pair names the menu that owns the chosen item, which can be a submenu. After
    // popUp() the tests read it back through getLastItemMenu().
    menu->setValue(float(index));
    return COptionMenuChoice{menu, index};
}

// Builds a menu with no listener, bitmaps or parameter. The caller owns the one reference and has
// to release it with forget(). A title of "-" becomes a separator, which still takes up a
// position.
COptionMenu* newMenu(std::initializer_list<const char*> titles, long style = 0)
{
    COptionMenu* menu = new COptionMenu(CRect(0, 0, 10, 10), nullptr, 0, nullptr, nullptr, style);
    for (const char* title : titles)
        menu->addEntry(title);
    return menu;
}

// The parameters are declared before the frame, so they are destroyed after it and outlive the
// views bound to them. The platform and the log also come first because the frame's constructor
// takes both. One log receives the host's gestures and, through recorders, the parameter writes,
// so a single comparison checks their order.
class COptionMenuTest : public ::testing::Test
{
protected:
    COptionMenuTest() : frame(platform, &log)
    {
        // Mode runs from 0 to 2 and starts at 2, so a bound menu opens on its third name and
        // choosing index 0 is a real change. Shape starts at 0 for the same reason: the submenu
        // test chooses 1.
        setUpParameter(mode, "Mode", 0.0f, 2.0f, 0.0f, 2.0f);
        mode.setUnitType(Tarsis::kUnitInteger);
        setUpParameter(shape, "Shape", 0.0f, 3.0f, 0.0f, 0.0f);
        shape.setUnitType(Tarsis::kUnitInteger);
    }

    Tarsis::ParameterProperty mode;
    Tarsis::ParameterProperty shape;
    CHeadlessPlatform platform;
    GestureLog log;
    ControlFrame frame;
};

TEST_F(COptionMenuTest, BoundMenuFollowsTheParameterAndShowsItsName)
{
    // The separator takes position 1. Value 2 therefore selects "High", which is index 2 when
    // separators count and index 1 when they don't.
    const char* names[] = {"Low", "-", "High"};
    COptionMenu* menu = new COptionMenu(CRect(10, 10, 110, 30), &mode, names, 3);
    menu->setFont(kNormalFont, 12);
    ASSERT_EQ(menu->getNbEntries(), 3);
    EXPECT_TRUE(menu->getEntry(1)->isSeparator());
    EXPECT_EQ(menu->getCurrentIndex(true), 2);
    EXPECT_EQ(menu->getCurrentIndex(false), 1);
    EXPECT_STREQ(menu->getCurrent()->getTitle(), "High");

    // The label is the reference picture: same size and font, 40 pixels lower. No differing pixel
    // in the 100 by 20 area means that the menu drew exactly this title.
    CTextLabel* label = new CTextLabel(CRect(10, 50, 110, 70), "High");
    label->setFont(kNormalFont, 12);
    frame.frame->addView(menu);
    frame.frame->addView(label);
    frame.tick();
    EXPECT_EQ(frame.differingPixels(CPoint(10, 10), CPoint(10, 50), 100, 20), 0);

    mode.setValue(0.0f);
    EXPECT_STREQ(menu->getCurrent()->getTitle(), "Low");
    label->setText("Low");
    frame.tick();
    EXPECT_EQ(frame.differingPixels(CPoint(10, 10), CPoint(10, 50), 100, 20), 0);

    // From another thread (automation) the menu waits for the main thread's idle tick.
    std::thread audio([&] { mode.setValue(2.0f); });
    // Joining first makes sure that the write has finished, so the old title seen next is due to
    // the deferred update and not to a slow thread.
    audio.join();
    EXPECT_STREQ(menu->getCurrent()->getTitle(), "Low");
    frame.tick();
    EXPECT_STREQ(menu->getCurrent()->getTitle(), "High");
}

TEST_F(COptionMenuTest, NewMenuDrawsItsFirstTitle)
{
    COptionMenu* menu = new COptionMenu(CRect(10, 10, 110, 30), nullptr, 0);
    menu->setFont(kNormalFont, 12);
    menu->addEntry("First");
    menu->addEntry("Second");
    CTextLabel* label = new CTextLabel(CRect(10, 50, 110, 70), "First");
    label->setFont(kNormalFont, 12);
    frame.frame->addView(menu);
    frame.frame->addView(label);
    frame.tick();
    // Index -1 means that nothing has been chosen, yet the menu still draws its first entry.
    EXPECT_EQ(menu->getCurrentIndex(true), -1);
    EXPECT_EQ(frame.differingPixels(CPoint(10, 10), CPoint(10, 50), 100, 20), 0);
    // With another text in the label the pictures have to differ. This shows that the match above
    // was not just two empty areas.
    label->setText("Second");
    frame.tick();
    EXPECT_GT(frame.differingPixels(CPoint(10, 10), CPoint(10, 50), 100, 20), 0);
}

TEST_F(COptionMenuTest, ScriptedChoiceSetsTheParameterInsideOneGesture)
{
    const char* names[] = {"Low", "-", "High"};
    COptionMenu* menu = new COptionMenu(CRect(10, 10, 110, 30), &mode, names, 3);
    // The recorder writes to the same log as the frame, which lets the test see that the parameter
    // changes between begin and end.
    CParameterRecorder recorder(&mode, &log);
    frame.frame->addView(menu);
    frame.tick();
    // The script plays the user: it runs when a menu opens and answers with the first item.
    platform.setMenuScript([](COptionMenu* shown) { return choose(shown, 0); });

    // The choice is already complete when the click returns, so the menu needs no mouse capture.
    EXPECT_EQ(frame.window->mouseDown(CPoint(50, 20), kLButton), kMouseDownTakenNoCapture);
    EXPECT_EQ(platform.getMenusOpened(), 1);
    EXPECT_FLOAT_EQ(mode.getCurrentValue(), 0.0f);
    EXPECT_EQ(menu->getCurrentIndex(true), 0);
    // 99 is no valid position here, so reading 0 afterwards proves that the call wrote the index.
    long index = 99;
    EXPECT_EQ(menu->getLastItemMenu(index), menu);
    EXPECT_EQ(index, 0);
    const GestureLog expected = {"frame.begin Mode", entry("parameter", 0.0), "frame.end Mode"};
    EXPECT_EQ(log, expected);

    // Dismissed: nothing changes and the host hears nothing.
    log.clear();
    // Without a script the menu opens and closes with no choice. popUp() returns false and the
    // last choice is cleared to null and -1, but the opening still counts, which makes it the
    // second.
    platform.setMenuScript(nullptr);
    EXPECT_FALSE(menu->popUp());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(menu->getLastItemMenu(index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(platform.getMenusOpened(), 2);

    // Right and control clicks open it too; the middle button does not.
    EXPECT_EQ(frame.window->mouseDown(CPoint(50, 20), kRButton), kMouseDownTakenNoCapture);
    EXPECT_EQ(platform.getMenusOpened(), 3);
    EXPECT_EQ(menu->onMouseDown(CPoint(50, 20), kMButton), kMouseDownNoTarget);
    EXPECT_EQ(platform.getMenusOpened(), 3);
}

TEST_F(COptionMenuTest, ChoiceInASubmenuGoesToTheSubmenuWhileTheTopMenuBrackets)
{
    // A second log keeps the submenu's listener apart. The first log collects the top listener,
    // the frame's gestures and the writes to Shape.
    GestureLog subLog;
    CRecordingListener topListener(&log);
    CRecordingListener subListener(&subLog);
    CParameterRecorder recorder(&shape, &log);
    COptionMenu* menu = new COptionMenu(CRect(10, 10, 110, 30), &topListener, 1);
    menu->setAttachedProperty(&mode);
    COptionMenu* submenu = new COptionMenu(CRect(0, 0, 10, 10), &subListener, 2);
    submenu->setAttachedProperty(&shape);
    submenu->addEntry("Sine");
    submenu->addEntry("Square");
    menu->addEntry("Off");
    menu->addEntry(submenu, "Shapes");
    submenu->forget();   // the item holds it now
    frame.frame->addView(menu);
    frame.tick();

    // The script ignores the menu it is given and answers with the submenu, as if the user had
    // moved into it and taken "Square".
    platform.setMenuScript([&](COptionMenu*) { return choose(submenu, 1); });
    EXPECT_TRUE(menu->popUp());
    EXPECT_FLOAT_EQ(submenu->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(shape.getCurrentValue(), 1.0f);
    EXPECT_FLOAT_EQ(mode.getCurrentValue(), 2.0f);   // the top menu's parameter is not written
    long index = -1;
    EXPECT_EQ(menu->getLastItemMenu(index), submenu);
    EXPECT_EQ(index, 1);
    // The gesture belongs to the menu that was opened, so the host hears begin and end for Mode,
    // although the value written in between is Shape's.
    const GestureLog expected = {"listener.begin", "frame.begin Mode", entry("parameter", 1.0),
                                 "frame.end Mode", "listener.end"};
    EXPECT_EQ(log, expected);
    // The submenu's listener hears the value alone, without begin or end, while the top listener
    // gets the bracket and no value.
    EXPECT_EQ(subLog, GestureLog{entry("listener.value", 1.0)});
    EXPECT_EQ(topListener.valueChanges, 0);
}

TEST_F(COptionMenuTest, PressedBackgroundShowsWhileTheMenuHasTheFocus)
{
    CBitmap* pressed = new CBitmap();
    pressed->setSize(100, 20);
    pressed->getDrawContext()->setFillColor(kGreenCColor);
    pressed->getDrawContext()->drawRect(CRect(0, 0, 100, 20), kDrawFilled);
    // With the text switched off, the pixel sampled at (50, 20) can't fall on a letter of the
    // title.
    COptionMenu* menu = new COptionMenu(CRect(10, 10, 110, 30), nullptr, 0, nullptr, pressed, kNoTextStyle);
    // One reference is the test's and one is the menu's. Removing the menu below releases its
    // reference, which brings the count back to 1 before the final forget().
    EXPECT_EQ(pressed->getNbReference(), 2);
    menu->addEntry("A");
    frame.frame->addView(menu);
    frame.tick();
    EXPECT_NE(frame.pixel(50, 20), kGreenCColor);
    platform.setMenuScript([](COptionMenu* shown) { return choose(shown, 0); });
    frame.window->mouseDown(CPoint(50, 20), kLButton);
    // The focus changes during the click, but the pixels change only when the tick redraws the
    // menu.
    frame.tick();
    EXPECT_EQ(frame.frame->getFocusView(), menu);
    EXPECT_EQ(frame.pixel(50, 20), kGreenCColor);
    frame.frame->removeView(menu, true);
    EXPECT_EQ(pressed->getNbReference(), 1);
    pressed->forget();
}

TEST_F(COptionMenuTest, SetValueSelectsByRoundedIndex)
{
    COptionMenu* menu = newMenu({"A", "B", "C", "D"}, kCheckStyle);
    struct Case
    {
        float value;
        long expectedIndex;
    };
    // The rows share one menu and depend on their order, because a refused value leaves the
    // previous selection in place: -0.5 and 4.0 keep the 1 set by 1.97. The value is cut to a
    // whole number after a small upward allowance, so 1.99 gives 2 but 1.97 gives 1. For 1e30 and
    // NaN a plain conversion to an integer would be undefined in C++; here the selection stays at
    // 0.
    const Case cases[] = {
        {1.99f, 2}, {1.97f, 1},  {-0.5f, 1}, {4.0f, 1},   {3.0f, 3},
        {0.0f, 0},  {-0.01f, 0}, {1e30f, 0}, {-1e30f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        menu->setValue(c.value);
        EXPECT_EQ(menu->getCurrentIndex(true), c.expectedIndex);
        for (long i = 0; i < 4; ++i)
            EXPECT_EQ(menu->isCheckEntry(i), i == c.expectedIndex);   // check style: one checked
    }
    menu->forget();
}

TEST_F(COptionMenuTest, SetCurrentCountsOrSkipsSeparators)
{
    COptionMenu* menu = newMenu({"A", "-", "B"}, kMultipleCheckStyle);
    EXPECT_STREQ(menu->getCurrent()->getTitle(), "A");   // no current item yet: the first
    // With false the index skips separators, so 1 means "B", which stands at position 2.
    EXPECT_TRUE(menu->setCurrent(1, false));
    EXPECT_EQ(menu->getCurrentIndex(true), 2);
    EXPECT_EQ(menu->getCurrentIndex(false), 1);
    EXPECT_TRUE(menu->isCheckEntry(2));        // several-checks style toggles the chosen item
    EXPECT_FALSE(menu->setCurrent(1, true));   // the separator
    // Position 3 is just past the end. Like the separator, it is refused, and the selection stays
    // on "B".
    EXPECT_FALSE(menu->setCurrent(3, true));
    EXPECT_EQ(menu->getCurrentIndex(true), 2);
    // Choosing the current item again is not ignored: every successful call flips its check mark,
    // from on to off here and back on with the next call.
    EXPECT_TRUE(menu->setCurrent(2, true));
    EXPECT_FALSE(menu->isCheckEntry(2));
    EXPECT_TRUE(menu->setCurrent(2, true));
    EXPECT_TRUE(menu->isCheckEntry(2));
    menu->forget();
}

TEST_F(COptionMenuTest, EntriesAreAddedRemovedAndChecked)
{
    COptionMenu* menu = newMenu({"A", "B", "C"});
    CMenuItem* separator = menu->addEntry("-", 0, CMenuItem::kChecked);
    EXPECT_EQ(menu->getEntry(3), separator);   // appended, unchecked, whatever the index and flags
    EXPECT_TRUE(separator->isSeparator());
    EXPECT_FALSE(separator->isChecked());
    EXPECT_STREQ(separator->getTitle(), "");

    // An index past the end appends, so "Late" lands at 4, after the three letters and the
    // separator.
    CMenuItem* late = menu->addEntry(new CMenuItem("Late"), 99);
    EXPECT_EQ(menu->getEntry(4), late);
    // Inserting at 0 moves the others up by one: "A" is now at 1 and "Late" at 5.
    CMenuItem* first = menu->addEntry("First", 0, CMenuItem::kDisabled);
    EXPECT_EQ(menu->getEntry(0), first);
    EXPECT_FALSE(first->isEnabled());
    // The cast selects the overload that takes an item, since a bare nullptr would also fit a
    // title. A null item adds nothing, so the count is 3 + 1 + 1 + 1 = 6.
    EXPECT_EQ(menu->addEntry(static_cast<CMenuItem*>(nullptr)), nullptr);
    EXPECT_EQ(menu->getNbEntries(), 6);

    // The two ends behave differently: a negative index reads the first item, while an index equal
    // to the count gives null.
    EXPECT_EQ(menu->getEntry(-3), first);
    EXPECT_EQ(menu->getEntry(6), nullptr);
    EXPECT_TRUE(menu->checkEntry(2, true));
    EXPECT_TRUE(menu->isCheckEntry(2));
    EXPECT_FALSE(menu->checkEntry(6, true));
    EXPECT_FALSE(menu->isCheckEntry(6));
    // Checking one entry alone also clears the mark that was set on entry 2 above.
    EXPECT_TRUE(menu->checkEntryAlone(1));
    EXPECT_FALSE(menu->isCheckEntry(2));
    EXPECT_TRUE(menu->isCheckEntry(1));

    // The extra reference keeps the item alive after its removal, so that its count can still be
    // read. It falls from 2 to 1 once the menu lets go.
    late->remember();
    EXPECT_TRUE(menu->removeEntry(5));
    EXPECT_EQ(late->getNbReference(), 1);
    late->forget();
    // Five entries are left, so index 5 is now past the end.
    EXPECT_FALSE(menu->removeEntry(5));
    EXPECT_EQ(menu->getNbEntries(), 5);

    menu->setPrefixNumbers(3);
    // 5 and -1 are both refused and leave the earlier 3 in place.
    menu->setPrefixNumbers(5);
    EXPECT_EQ(menu->getPrefixNumbers(), 3);
    menu->setPrefixNumbers(-1);
    EXPECT_EQ(menu->getPrefixNumbers(), 3);
    menu->setNbItemsPerColumn(8);
    EXPECT_EQ(menu->getNbItemsPerColumn(), 8);
    EXPECT_TRUE(menu->removeAllEntry());
    EXPECT_EQ(menu->getNbEntries(), 0);
    EXPECT_EQ(menu->getCurrent(), nullptr);
    menu->forget();
}

TEST_F(COptionMenuTest, ItemTextsAndReferences)
{
    CMenuItem* item = new CMenuItem("Title");
    item->setKey("K", kCommand | kShift);
    EXPECT_STREQ(item->getKey(), "K");
    EXPECT_EQ(item->getKeyModifiers(), kCommand | kShift);
    // A null key clears the text, but the modifiers passed with it are still stored.
    item->setKey(nullptr, kAlt);
    EXPECT_EQ(item->getKey(), nullptr);
    EXPECT_EQ(item->getKeyModifiers(), kAlt);
    // The argument points into the item's own storage, so the setter must not free the old text
    // before it has copied the new one.
    item->setTitle(item->getTitle());   // its own text
    EXPECT_STREQ(item->getTitle(), "Title");
    item->setTitle(nullptr);
    EXPECT_EQ(item->getTitle(), nullptr);
    item->setIsTitle(true);
    item->setChecked(true);
    item->setEnabled(false);
    // The flags are bits that combine. Disabling an item sets a bit and enabling it clears that
    // bit, which is why only the check mark is left further down.
    EXPECT_EQ(item->getFlags(), CMenuItem::kTitle | CMenuItem::kChecked | CMenuItem::kDisabled);
    item->setEnabled(true);
    item->setIsTitle(false);
    EXPECT_EQ(item->getFlags(), long(CMenuItem::kChecked));

    COptionMenu* submenu = newMenu({"X"});
    CBitmap* icon = new CBitmap();
    item->setSubmenu(submenu);
    item->setIcon(icon);
    // Setting the same submenu twice must not take a second reference: the count stays at 2, one
    // for the test and one for the item.
    item->setSubmenu(submenu);   // the same one again
    EXPECT_EQ(submenu->getNbReference(), 2);
    EXPECT_EQ(icon->getNbReference(), 2);
    // This drops the item's last reference, and the item then releases its submenu and its icon.
    item->forget();
    EXPECT_EQ(submenu->getNbReference(), 1);
    EXPECT_EQ(icon->getNbReference(), 1);
    submenu->forget();
    icon->forget();
}

TEST_F(COptionMenuTest, CopySharesItemsThatOutliveTheOriginal)
{
    const char* names[] = {"Low", "-", "High"};
    COptionMenu* menu = new COptionMenu(CRect(0, 0, 10, 10), &mode, names, 3);
    menu->setNbItemsPerColumn(5);
    menu->setPrefixNumbers(2);
    // The copy points to the same items and adds a reference to each, so every item counts 2. The
    // column setting is carried over, but the selection, the prefix numbers, the last choice and
    // the bound parameter start afresh.
    COptionMenu* copy = static_cast<COptionMenu*>(menu->newCopy());
    EXPECT_EQ(copy->getNbEntries(), 3);
    EXPECT_EQ(copy->getEntry(2), menu->getEntry(2));
    EXPECT_EQ(copy->getEntry(2)->getNbReference(), 2);
    EXPECT_EQ(copy->getCurrentIndex(true), -1);
    EXPECT_EQ(copy->getPrefixNumbers(), 0);
    EXPECT_EQ(copy->getNbItemsPerColumn(), 5);
    EXPECT_EQ(copy->getAttachedProperty(), nullptr);
    long index = 0;
    EXPECT_EQ(copy->getLastItemMenu(index), nullptr);
    EXPECT_EQ(index, -1);
    // Destroying the original only takes the shared items down to one reference, so the copy's
    // titles stay readable.
    menu->forget();
    EXPECT_STREQ(copy->getEntry(2)->getTitle(), "High");
    EXPECT_EQ(copy->getEntry(2)->getNbReference(), 1);
    mode.setValue(0.0f);   // the original stopped listening; the copy never did
    EXPECT_EQ(copy->getCurrentIndex(true), -1);
    EXPECT_TRUE(copy->isTypeOf("COptionMenu") && copy->isTypeOf("CParamDisplay"));
    EXPECT_STREQ(copy->getClassName(), "COptionMenu");
    copy->forget();
}

}   // namespace
}   // namespace Meruv::ControlTest
