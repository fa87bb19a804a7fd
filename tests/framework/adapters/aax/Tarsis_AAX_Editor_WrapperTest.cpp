// The AAX editor wrapper: the test editor opened in the test host's view container on the
// headless backend, its size handed to the host, closed with the container.
#include "Tarsis_AAX_Editor_Wrapper.h"

#include "AaxAdapterFixture.h"
#include "CAdapterTestEditor.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "CHostViewContainer.h"
#include <chrono>
#include <thread>

using namespace TarsisAaxTest;
using TarsisAaxHost::CHostViewContainer;

namespace {

class Tarsis_AAX_Editor_WrapperTest : public AaxAdapterTest
{
protected:
    void SetUp() override
    {
        instance = makeInstance(kStereoToStereo);
        editor = new AdapterTest::CAdapterTestEditor(pluginOf(*instance), 320, 200);
        pluginOf(*instance)->setEditor(editor);   // the plug-in owns it
        gui = dynamic_cast<Tarsis_AAX_Editor_Wrapper*>(instance->createEditor());
        ASSERT_NE(gui, nullptr);
    }

    void TearDown() override
    {
        AaxAdapterTest::TearDown();
        Core::setCurrentEventLoop(&platform.getEventLoop());   // lets the headless loop wind down
    }

    Meruv::CHeadlessPlatform platform;
    std::unique_ptr<TarsisAaxHost::CAaxInstance> instance;
    AdapterTest::CAdapterTestEditor* editor = nullptr;
    Tarsis_AAX_Editor_Wrapper* gui = nullptr;
    int parentView = 0;
};

}   // namespace

TEST_F(Tarsis_AAX_Editor_WrapperTest, OpensInTheContainerAndTellsTheHostItsSizeOnce)
{
    AAX_Point size;
    EXPECT_EQ(gui->GetViewSize(&size), AAX_SUCCESS);   // nothing open: nothing written
    EXPECT_EQ(size.horz, 0.0f);

    CHostViewContainer container(AAX_eViewContainer_Type_NSView, &parentView);
    ASSERT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
    ASSERT_TRUE(editor->isOpen());
    ASSERT_NE(platform.getLastFrame(), nullptr);
    EXPECT_EQ(platform.getLastFrame()->getParentSystemView(), &parentView);
    EXPECT_EQ(gui->GetViewSize(&size), AAX_SUCCESS);
    EXPECT_EQ(size.horz, 320.0f);
    EXPECT_EQ(size.vert, 200.0f);
    EXPECT_EQ(gui->Draw(nullptr), AAX_SUCCESS);

    EXPECT_TRUE(container.sizes.empty());
    EXPECT_EQ(gui->TimerWakeup(), AAX_SUCCESS);
    ASSERT_EQ(container.sizes.size(), 1u);
    EXPECT_EQ(container.sizes[0].horz, 320.0f);
    EXPECT_EQ(container.sizes[0].vert, 200.0f);
    gui->TimerWakeup();
    EXPECT_EQ(container.sizes.size(), 1u);   // only after a container change

    // The host's wake-ups tick the idle list: the editor redraws.
    const int draws = editor->getView()->drawCount;
    for (int i = 0; i < 20; ++i) {
        gui->TimerWakeup();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(editor->getIdleCount(), 3);
    EXPECT_GT(editor->getView()->drawCount, draws);

    ASSERT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(editor->getCloseCount(), 1);
    EXPECT_TRUE(platform.getFrames().empty());
    EXPECT_TRUE(gui->isResizePending());

    // Again, in a container whose size the editor now gives as 400 x 300.
    editor->setSize(400, 300);
    CHostViewContainer second(AAX_eViewContainer_Type_NSView, &parentView);
    gui->SetViewContainer(&second);
    gui->TimerWakeup();
    ASSERT_EQ(second.sizes.size(), 1u);
    EXPECT_EQ(second.sizes[0].horz, 400.0f);
    EXPECT_EQ(second.sizes[0].vert, 300.0f);
    const Meruv::CRect& native = platform.getLastFrame()->getNativeRect();
    EXPECT_EQ(native.right - native.left, 400.0);
    EXPECT_EQ(native.bottom - native.top, 300.0);
    gui->SetViewContainer(nullptr);
    EXPECT_EQ(editor->getCloseCount(), 2);
}

// An editor that asks for another size takes it, and the host's view container hears of it on the
// next wake-up.
TEST_F(Tarsis_AAX_Editor_WrapperTest, EditorsNewSizeReachesTheContainer)
{
    CHostViewContainer container(AAX_eViewContainer_Type_NSView, &parentView);
    ASSERT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
    gui->TimerWakeup();
    ASSERT_EQ(container.sizes.size(), 1u);
    EXPECT_TRUE(editor->requestSize(400, 300));
    const Meruv::CRect& native = platform.getLastFrame()->getNativeRect();
    EXPECT_EQ(native.right - native.left, 400.0);
    gui->TimerWakeup();
    ASSERT_EQ(container.sizes.size(), 2u);
    EXPECT_EQ(container.sizes[1].horz, 400.0f);
    EXPECT_EQ(container.sizes[1].vert, 300.0f);
    gui->TimerWakeup();
    EXPECT_EQ(container.sizes.size(), 2u);
    gui->SetViewContainer(nullptr);
    EXPECT_TRUE(editor->requestSize(320, 200));   // closed: recorded for the next open
    EXPECT_EQ(container.sizes.size(), 2u);
}

TEST_F(Tarsis_AAX_Editor_WrapperTest, OtherContainerTypesOpenNoEditor)
{
    for (int32_t type :
         {AAX_eViewContainer_Type_NULL, AAX_eViewContainer_Type_UIView, AAX_eViewContainer_Type_HWND}) {
        SCOPED_TRACE(type);
        CHostViewContainer container(type, &parentView);
        gui->SetViewContainer(&container);
        EXPECT_FALSE(editor->isOpen());
        gui->TimerWakeup();
        ASSERT_EQ(container.sizes.size(), 1u);
        EXPECT_EQ(container.sizes[0].horz, 0.0f);   // no open editor: no size
        gui->SetViewContainer(nullptr);
    }
    EXPECT_EQ(editor->getOpenCount(), 0);
}

TEST_F(Tarsis_AAX_Editor_WrapperTest, HostReleasingTheGuiWithAContainerClosesTheEditor)
{
    CHostViewContainer container(AAX_eViewContainer_Type_NSView, &parentView);
    gui->SetViewContainer(&container);
    ASSERT_TRUE(editor->isOpen());
    instance.reset();   // the host's instance goes: editor GUI first, then the effect
    EXPECT_TRUE(platform.getFrames().empty());
}
