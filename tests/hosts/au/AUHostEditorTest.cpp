// The Audio Unit editor view as a host uses it: the factory class found by the name the Cocoa UI
// property gives, a view over the probe unit with the adapters' test editor on the headless
// backend, put into a parent, resized, taken out and released.
#include "AUHostFixture.h"
#include "CAdapterTestEditor.h"
#include "CEditorIdleEventLoop.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "Tarsis_AUCocoaUIBaseDispatched.h"
#include "Tarsis_AU_NSVIEW_Dispatched.h"

#include <memory>

namespace AUTestHost {

namespace {

class AUHostEditorTest : public AUHostFixture
{
protected:
    void SetUp() override
    {
        AUHostFixture::SetUp();
        openUnit();
        editor = new AdapterTest::CAdapterTestEditor(&probe(), 320, 200);
        probe().setEditor(editor);   // the plug-in owns it
    }

    // The view as a host makes it: the class named by the unit's Cocoa UI property.
    std::unique_ptr<Tarsis_AU_NSVIEW_Dispatched> makeView()
    {
        AudioUnitCocoaViewInfo info{};
        EXPECT_EQ(host->get(kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0, info), noErr);
        char name[256] = {};
        EXPECT_TRUE(CFStringGetCString(info.mCocoaAUViewClass[0], name, sizeof name, kCFStringEncodingUTF8));
        CFRelease(info.mCocoaAUViewBundleLocation);
        CFRelease(info.mCocoaAUViewClass[0]);
        std::unique_ptr<Tarsis_AUCocoaUIBaseDispatched> factory(TarsisAUView_instantiateClass(name));
        if (!factory) {
            ADD_FAILURE() << "no class " << name;
            return nullptr;
        }
        EXPECT_EQ(factory->interfaceVersion(), 0u);
        EXPECT_STREQ(factory->description(), "Plug-In Editor");
        return std::unique_ptr<Tarsis_AU_NSVIEW_Dispatched>(
            factory->uiViewForAudioUnit(host->unit(), 500, 400));
    }

    Meruv::CHeadlessPlatform platform;
    AdapterTest::CAdapterTestEditor* editor = nullptr;
    int parentWindow = 0;
};

}   // namespace

TEST_F(AUHostEditorTest, AttachResizeDetachAndClose)
{
    std::unique_ptr<Tarsis_AU_NSVIEW_Dispatched> view = makeView();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isFlipped());
    EXPECT_FALSE(view->isAttached());   // no window yet
    EXPECT_EQ(view->frame().width, 500.0);

    view->setSuperview(&parentWindow);
    ASSERT_TRUE(view->isAttached());
    ASSERT_TRUE(editor->isOpen());
    Meruv::CHeadlessFrame* window = platform.getLastFrame();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getParentSystemView(), &parentWindow);
    EXPECT_EQ(view->frame().width, 320.0);   // the view takes the editor's size
    EXPECT_EQ(view->frame().height, 200.0);

    view->setFrame({0.0, 0.0, 400.7, 300.2});
    const Meruv::CRect& native = window->getNativeRect();
    EXPECT_EQ(native.right - native.left, 400.0);
    EXPECT_EQ(native.bottom - native.top, 300.0);
    EXPECT_EQ(editor->getFrame()->getViewSize().right, 400.0);

    // Out of the window and back in: the editor closes and opens again.
    view->setSuperview(nullptr);
    EXPECT_FALSE(view->isAttached());
    EXPECT_EQ(editor->getCloseCount(), 1);
    EXPECT_TRUE(platform.getFrames().empty());
    view->setSuperview(&parentWindow);
    EXPECT_EQ(editor->getOpenCount(), 2);

    // Released while attached: closed once.
    view.reset();
    EXPECT_EQ(editor->getCloseCount(), 2);
    EXPECT_FALSE(editor->isOpen());
}

// The host's main run loop is the editor's periodic hook: while the view is in a window the
// editor gets its idle ticks (every 25 ms) and redraws; out of the window it gets none.
TEST_F(AUHostEditorTest, OpenEditorTicksFromTheMainLoop)
{
    std::unique_ptr<Tarsis_AU_NSVIEW_Dispatched> view = makeView();
    view->setSuperview(&parentWindow);
    ASSERT_TRUE(editor->isOpen());
    EXPECT_EQ(Core::getCurrentEventLoop(), &Tarsis::CEditorIdleEventLoop::bundleLoop());
    const int draws = editor->getView()->drawCount;
    host->runMainLoop(200);
    EXPECT_GE(editor->getIdleCount(), 3);
    EXPECT_LE(editor->getIdleCount(), 9);
    EXPECT_GT(editor->getView()->drawCount, draws);

    view->setSuperview(nullptr);
    const int idles = editor->getIdleCount();
    host->runMainLoop(80);
    EXPECT_EQ(editor->getIdleCount(), idles);
    view.reset();
    Core::setCurrentEventLoop(&platform.getEventLoop());
}

// The view is the editor's own: an editor that asks for another size takes it at once.
TEST_F(AUHostEditorTest, EditorTakesTheSizeItAsksFor)
{
    std::unique_ptr<Tarsis_AU_NSVIEW_Dispatched> view = makeView();
    view->setSuperview(&parentWindow);
    ASSERT_TRUE(editor->isOpen());
    EXPECT_TRUE(editor->requestSize(400, 300));
    const Meruv::CRect& native = platform.getLastFrame()->getNativeRect();
    EXPECT_EQ(native.right - native.left, 400.0);
    EXPECT_EQ(native.bottom - native.top, 300.0);
    view.reset();
    Core::setCurrentEventLoop(&platform.getEventLoop());
}

TEST_F(AUHostEditorTest, DetachedViewReleasedWithoutCallingTheEditor)
{
    std::unique_ptr<Tarsis_AU_NSVIEW_Dispatched> view = makeView();
    view->setSuperview(&parentWindow);
    view->setSuperview(nullptr);
    view.reset();
    EXPECT_EQ(editor->getOpenCount(), 1);
    EXPECT_EQ(editor->getCloseCount(), 1);
}

TEST_F(AUHostEditorTest, DispatcherOperations)
{
    int32_t width = -1;
    int32_t height = -1;
    EXPECT_TRUE(TARSIS_AU_IPluginEditorDispatcher(&probe(), kAUEditorSize, nullptr, &width, &height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    EXPECT_TRUE(TARSIS_AU_IPluginEditorDispatcher(&probe(), kAUEditorSize, nullptr, nullptr, &height));
    // Resizing needs both sizes and an open editor.
    EXPECT_FALSE(TARSIS_AU_IPluginEditorDispatcher(&probe(), kAUEditorResize, nullptr, &width, &height));
    EXPECT_TRUE(TARSIS_AU_IPluginEditorDispatcher(&probe(), kAUEditorOpen, &parentWindow, nullptr, nullptr));
    EXPECT_FALSE(TARSIS_AU_IPluginEditorDispatcher(&probe(), kAUEditorResize, nullptr, &width, nullptr));
    EXPECT_TRUE(TARSIS_AU_IPluginEditorDispatcher(&probe(), kAUEditorClose, nullptr, nullptr, nullptr));
    EXPECT_FALSE(editor->isOpen());
    EXPECT_FALSE(TARSIS_AU_IPluginEditorDispatcher(&probe(), 99, nullptr, nullptr, nullptr));
}

TEST_F(AUHostEditorTest, ClassAndBundleLookups)
{
    EXPECT_EQ(TarsisAUView_instantiateClass("SomeOtherView"), nullptr);
    EXPECT_EQ(TarsisAUView_instantiateClass(nullptr), nullptr);
    EXPECT_EQ(Tarsis_AUCocoaUIBaseDispatched().uiViewForAudioUnit(nullptr, 1, 1), nullptr);

    CFStringRef name = TarsisAUView_getClassName();
    char text[512];
    ASSERT_TRUE(CFStringGetCString(name, text, sizeof text, kCFStringEncodingUTF8));
    EXPECT_STREQ(text, "Tarsis_AUCocoaUIBaseDispatched");
    CFRelease(name);

    EXPECT_FALSE(GetImageNameForViewClass().empty());   // this test program holds the class

    struct Case
    {
        const char* path;
        const char* bundle;   // null: no bundle
    };
    const Case cases[] = {
        {"/usr/lib/vst3/QuarvoX.vst3/Contents/x86_64-linux/QuarvoX.so", "/usr/lib/vst3/QuarvoX.vst3"},
        {"/a/b/c/d", "/a"},
        {"/b/c/d", nullptr},
        {"c/d", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CFURLRef url = GetBundleFromExecutable(c.path);
        if (c.bundle == nullptr) {
            EXPECT_EQ(url, nullptr);
            continue;
        }
        ASSERT_NE(url, nullptr);
        CFStringRef path = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
        ASSERT_TRUE(CFStringGetCString(path, text, sizeof text, kCFStringEncodingUTF8));
        EXPECT_STREQ(text, c.bundle);
        CFRelease(path);
        CFRelease(url);
    }
}

}   // namespace AUTestHost
