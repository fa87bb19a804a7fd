// The headless backend and the seams it fills: platform frames per frame, scripted menus and text
// fields, a frame without any backend, copies of containers, drag routing, and double clicks.
#include <gtest/gtest.h>

#include "CDragContainer.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "CViewContainer.h"
#include "IOSTextEdit.h"
#include "IPlatformOptionMenu.h"
#include "ViewTestSupport.h"

namespace Meruv {
namespace {

using ToolkitTest::CProbeView;
using ToolkitTest::EventLog;
using ToolkitTest::HeadlessFrame;

// HeadlessFrame pairs a CFrame with the platform frame created for it; the platform lists that
// platform frame for as long as the CFrame lives.
TEST(CHeadlessPlatformTest, EachFrameGetsItsOwnPlatformFrameUntilItIsDestroyed)
{
    CHeadlessPlatform platform;
    {
        // The inner scope destroys both frames while the platform still exists, so the empty list
        // can be checked afterwards.
        HeadlessFrame first(platform, CRect(0, 0, 40, 30));
        HeadlessFrame second(platform, CRect(0, 0, 60, 20));
        ASSERT_EQ(platform.getFrames().size(), 2u);
        EXPECT_EQ(first.frame->getOSFrame(), first.window);
        EXPECT_EQ(second.window->getWindowWidth(), 60u);
        EXPECT_EQ(second.window->getWindowHeight(), 20u);
        EXPECT_EQ(first.window->getFrame(), first.frame);
        CRect size;
        EXPECT_TRUE(first.frame->getSize(size));
        EXPECT_EQ(size, CRect(0, 0, 40, 30));
    }
    EXPECT_TRUE(platform.getFrames().empty());
}

TEST(CHeadlessPlatformTest, MenusAndTextFieldsAnswerAsScripted)
{
    CHeadlessPlatform platform;
    HeadlessFrame h(platform);
    // Only a non-null address is needed here: the test compares this pointer and never reads a
    // COptionMenu through it.
    COptionMenu* const someMenu = reinterpret_cast<COptionMenu*>(&platform);

    IPlatformOptionMenu* menu = h.frame->createOptionMenu();
    ASSERT_NE(menu, nullptr);
    COptionMenuChoice choice = menu->openMenu(someMenu);   // no script: dismissed
    EXPECT_EQ(choice.menu, nullptr);
    EXPECT_EQ(choice.index, 0);
    // createOptionMenu hands the caller a reference, so each menu is released here before the
    // variable is used again.
    menu->forget();

    platform.setMenuScript([](COptionMenu* shown) { return COptionMenuChoice{shown, 3}; });
    menu = h.frame->createOptionMenu();
    choice = menu->openMenu(someMenu);
    EXPECT_EQ(choice.menu, someMenu);
    EXPECT_EQ(choice.index, 3);
    menu->forget();
    // The dismissed menu counts as well as the scripted one, hence 2.
    EXPECT_EQ(platform.getMenusOpened(), 2);

    // The frame takes over the reference given to addView, so the test doesn't forget this view.
    CView* edited = new CView(CRect(0, 0, 10, 10));
    h.frame->addView(edited);
    IOSTextEdit* field = h.frame->createOSTextEdit(nullptr, edited);
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(platform.getTextField(), field);
    EXPECT_EQ(platform.getTextField()->getView(), edited);
    EXPECT_STREQ(field->getText(), "");
    // Typed text is cut to what the field holds: of 300 characters, 254 remain.
    platform.getTextField()->typeText(std::string(300, 'x').c_str());
    EXPECT_EQ(std::string(field->getText()).size(), 254u);
    EXPECT_FALSE(field->setText("ignored"));
    // The text field is deleted, not forgotten, and the platform must drop its pointer to it at
    // that moment.
    delete field;
    EXPECT_EQ(platform.getTextField(), nullptr);
}

TEST(CHeadlessPlatformTest, AFrameWithoutBackendDrawsIntoItsBufferAndShowsNothing)
{
    EventLog log;
    // With null for the system window and for the editor, and no CHeadlessPlatform alive in this
    // test, the frame gets no platform frame. Calls that need one answer false or null instead of
    // failing.
    CFrame* frame = new CFrame(CRect(0, 0, 30, 30), nullptr, nullptr);
    CProbeView* probe = new CProbeView("p", CRect(0, 0, 10, 10), &log);
    frame->addView(probe);
    EXPECT_EQ(frame->getOSFrame(), nullptr);
    EXPECT_FALSE(frame->idle());
    CRect size;
    EXPECT_FALSE(frame->getSize(size));
    EXPECT_EQ(frame->createOptionMenu(), nullptr);
    EXPECT_EQ(frame->createOSTextEdit(nullptr, probe), nullptr);
    // A drawing context on the frame still reaches its back buffer.
    CDrawContext* context = frame->createDrawContext();
    frame->draw(context);
    context->forget();
    EXPECT_EQ(probe->drawCount, 1);
    // No HeadlessFrame owns this frame, so the test empties and releases it by hand. The probe's
    // drawCount has to be read before this, as the view may go with its container.
    frame->removeAll(true);
    frame->forget();
}

TEST(CHeadlessPlatformTest, DoubleClicksAndScaledPointsArriveAsSent)
{
    CHeadlessPlatform platform;
    HeadlessFrame h(platform);
    EventLog log;
    h.frame->addView(new CProbeView("p", CRect(0, 0, 50, 50), &log));
    h.window->click(CPoint(5, 6), kLButton | kDoubleClick);
    // The press carries both flags, 1026 = 1024 + 2, while the release carries the button alone,
    // 2. The double click is thus told by the press only.
    EXPECT_EQ(log, (EventLog{"p:down 5,6 1026", "p:up 5,6 2"}));
    EXPECT_EQ(h.frame->getLastMousePosition(), CPoint(5, 6));
    CPoint now;
    EXPECT_TRUE(h.window->getCurrentMousePosition(now));
    EXPECT_EQ(now, CPoint(5, 6));
}

// newCopy is expected to copy deeply: equal rectangles and colour, but different child objects.
TEST(CHeadlessPlatformTest, ContainerCopiesCopyTheirChildrenDetached)
{
    CViewContainer* box = new CViewContainer(CRect(0, 0, 40, 40), nullptr);
    box->setBackgroundColor(kCyanCColor);
    box->addView(new CView(CRect(1, 1, 5, 5)));
    box->addView(new CView(CRect(6, 6, 9, 9)));
    // newCopy returns a base pointer; the isTypeOf check that follows confirms the cast.
    CViewContainer* copy = static_cast<CViewContainer*>(box->newCopy());
    ASSERT_TRUE(copy->isTypeOf("CViewContainer"));
    EXPECT_EQ(copy->getNbViews(), 2);
    EXPECT_NE(copy->getView(0), box->getView(0));
    EXPECT_EQ(copy->getView(1)->getViewSize(), CRect(6, 6, 9, 9));
    EXPECT_EQ(copy->getBackgroundColor(), kCyanCColor);
    EXPECT_FALSE(copy->getView(0)->isAttached());
    // The copy comes with a reference of its own, so both containers are released separately.
    box->forget();
    copy->forget();
}

// Records drag notices.
class CDropTarget : public CView
{
public:
    CDropTarget(const CRect& size, EventLog* log) : CView(size), mLog(log) {}
    bool onDrop(CDragContainer*, const CPoint&) override
    {
        mLog->push_back("drop");
        // The frame passes this answer on as the result of its own onDrop.
        return true;
    }
    void onDragEnter(CDragContainer*, const CPoint&) override { mLog->push_back("enter"); }
    void onDragLeave(CDragContainer*, const CPoint&) override { mLog->push_back("leave"); }
    void onDragMove(CDragContainer*, const CPoint&) override { mLog->push_back("move"); }

private:
    // Borrowed, and written on every drag notice.
    EventLog* mLog;
};

// The frame turns a stream of points into notices for the view below, so a plain move can become
// an enter or a leave.
TEST(CHeadlessPlatformTest, DragEventsFollowTheViewUnderThePoint)
{
    CHeadlessPlatform platform;
    HeadlessFrame h(platform);
    EventLog log;
    h.frame->addView(new CDropTarget(CRect(0, 0, 20, 20), &log));
    // A container without items: first returns null and reports the reason through type, which is
    // preset to 0 to show that it gets written.
    CDragContainer* drag = new CDragContainer(nullptr, 0);
    int64_t size = 5;
    int32_t type = 0;
    EXPECT_EQ(drag->first(size, type), nullptr);
    EXPECT_EQ(type, kDragItemError);

    h.frame->onDragEnter(drag, CPoint(50, 50));   // over nothing
    h.frame->onDragMove(drag, CPoint(10, 10));    // enters the target
    h.frame->onDragMove(drag, CPoint(11, 10));
    h.frame->onDragMove(drag, CPoint(60, 10));   // leaves it
    h.frame->onDragMove(drag, CPoint(5, 5));
    EXPECT_TRUE(h.frame->onDrop(drag, CPoint(5, 5)));
    EXPECT_FALSE(h.frame->onDrop(drag, CPoint(90, 90)));
    // The entry at (50, 50) hits no view and logs nothing. The moves to (10, 10), (11, 10), (60,
    // 10) and (5, 5) give enter, move, leave and enter: the move that enters sends no extra move.
    // The two drops then add drop and leave, and the one at (90, 90) finds no taker and returns
    // false.
    EXPECT_EQ(log, (EventLog{"enter", "move", "leave", "enter", "drop", "leave"}));
    drag->forget();
}

}   // namespace
}   // namespace Meruv
