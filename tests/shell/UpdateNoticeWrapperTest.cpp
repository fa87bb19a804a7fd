// The editor wrapper's update notice: the update views are built with every editor, and with no
// update server set (as in every build here) they stay hidden and nothing ever connects.
#include "EditorShellFixture.h"

#include "CPyxleSession.h"
#include "CUpdateInfoIcon.h"
#include "CUpdateMessageBox.h"
#include "CUpdateNotification.h"
#include "IFrame.h"
#include "PyxleSettings.h"

using namespace ShellTest;

namespace {

uint32_t frameTicks()
{
    return Meruv::IFrame::getTicks();
}

Pyxle::CUpdateNotification* findNotification(Meruv::CFrame* frame)
{
    for (int64_t index = 0; index < frame->getNbViews(); ++index) {
        if (Meruv::CView* view = frame->getView(index); view && view->isTypeOf("CUpdateNotification")) {
            return dynamic_cast<Pyxle::CUpdateNotification*>(view);
        }
    }
    return nullptr;
}

}   // namespace

TEST_F(EditorShellFixture, UpdateNoticeWithoutAServerStaysHiddenAndNeverConnects)
{
    ASSERT_TRUE(Pyxle::serverSettings().host.empty());
    Pyxle::setClocks(&frameTicks, nullptr);
    const uint64_t attempts = Pyxle::connectionAttempts();
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        open();
        Pyxle::CUpdateNotification* notification = findNotification(frame());
        ASSERT_NE(notification, nullptr);
        EXPECT_EQ(notification->getSession(), &wrapper->getUpdateSession());
        tick(80);   // two seconds: past the first step's wait
        EXPECT_TRUE(wrapper->getUpdateSession().autoUpdateDone());
        EXPECT_FALSE(notification->getIcon()->getVisibleFlag());
        EXPECT_FALSE(notification->getMessageBox()->getVisibleFlag());
        wrapper->close();
    }
    EXPECT_EQ(Pyxle::connectionAttempts(), attempts);
    Pyxle::setClocks(nullptr, nullptr);
}
