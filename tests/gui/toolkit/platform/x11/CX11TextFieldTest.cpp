// The text field on a frame under Xvfb: typed text, Return commits, Escape cancels, other keys go
// to the control, and the field is drawn over the control.
#include "CX11TextField.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>

#include "CFrame.h"
#include "CX11Frame.h"
#include "CX11Platform.h"
#include "X11TestSupport.h"
#include "X11TextEditCallbackStub.h"

namespace Meruv::X11 {
namespace {

class CX11TextFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display";
        CX11Platform::install();
        mFrame = new CFrame(CRect(0, 0, 240, 120), nullptr, nullptr);
        mPlatform = dynamic_cast<CX11Frame*>(mFrame->getOSFrame());
        ASSERT_NE(mPlatform, nullptr);
        Drive::pumpFor(mPlatform->getWindow(), 100);
        // A control reads the text and deletes the field when editing ends.
        mCallback.onLooseFocus = [this](bool) {
            mFinalText = mField->getText();
            delete mField;
            mField = nullptr;
        };
    }
    void TearDown() override
    {
        delete mField;
        if (mFrame != nullptr)
            mFrame->forget();
        CX11Platform::uninstall();
    }

    void open()
    {
        mField = static_cast<CX11TextField*>(mPlatform->createPlatformTextEdit(mFrame, &mCallback, nullptr));
        ASSERT_NE(mField, nullptr);
        Drive::pumpFor(mPlatform->getWindow(), 100);
    }
    bool pumpUntilClosed()
    {
        return Drive::pumpUntil(mPlatform->getWindow(), [this] { return mField == nullptr; });
    }

    CFrame* mFrame = nullptr;
    CX11Frame* mPlatform = nullptr;
    CTextEditCallbackStub mCallback;
    CX11TextField* mField = nullptr;
    std::string mFinalText;
};

TEST_F(CX11TextFieldTest, TypedTextIsCommittedWithReturn)
{
    open();
    CX11Window& window = mPlatform->getWindow();
    EXPECT_EQ(mPlatform->getTextField(), mField);
    // The field lies over the control's rectangle, in the control's background colour.
    EXPECT_EQ(Drive::readPixel(window.display(), window.window(), 145, 44), 0xfaf0c8u);

    ASSERT_TRUE(Drive::xdotool({"type", "--delay", "20", "Gain 3 dB"}));
    Drive::pumpFor(window, 150);
    ASSERT_NE(mField, nullptr);
    EXPECT_EQ(mField->text(), "Gain 3 dB");   // the selected start text was replaced
    const char* folder = std::getenv("TARSIS_SCREENSHOT_DIR");
    Drive::saveScreenshot(window.display(), window.window(),
                          std::string(folder ? folder : ".") + "/x11-text-field.png");

    ASSERT_TRUE(Drive::xdotool({"key", "Tab", "BackSpace", "Return"}));
    ASSERT_TRUE(pumpUntilClosed());
    EXPECT_EQ(mFinalText, "Gain 3 d");
    ASSERT_EQ(mCallback.endings.size(), 1u);
    EXPECT_TRUE(mCallback.endings[0]);
    ASSERT_EQ(mCallback.otherKeys.size(), 1u);   // Tab is the control's
    EXPECT_EQ(mCallback.otherKeys[0].virt, kVirtualKeyTab);
    EXPECT_EQ(mPlatform->getTextField(), nullptr);
}

TEST_F(CX11TextFieldTest, EscapeCancels)
{
    open();
    ASSERT_TRUE(Drive::xdotool({"type", "xyz"}));
    ASSERT_TRUE(Drive::xdotool({"key", "Escape"}));
    ASSERT_TRUE(pumpUntilClosed());
    ASSERT_EQ(mCallback.endings.size(), 1u);
    EXPECT_FALSE(mCallback.endings[0]);
}

TEST_F(CX11TextFieldTest, AFieldOpenWhenTheEditorClosesIsHarmless)
{
    open();
    mFrame->forget();   // the frame and its window go first
    mFrame = nullptr;
    EXPECT_STREQ(mField->getText(), "Hello");
    mField->updateSize();
    delete mField;
    mField = nullptr;
}

// Text longer than the field scrolls: the caret stays visible at the end and after Home.
TEST_F(CX11TextFieldTest, LongTextScrollsSoTheCaretStaysVisible)
{
    open();
    CX11Window& window = mPlatform->getWindow();
    ASSERT_TRUE(Drive::xdotool({"type", "--delay", "5", "A rather long preset name that never fits"}));
    Drive::pumpFor(window, 150);
    ASSERT_NE(mField, nullptr);
    ASSERT_EQ(mField->text(), "A rather long preset name that never fits");
    // The caret: a column of the font colour from 4 pixels below the field's top to 4 above its
    // bottom, which no glyph of this size fills.
    const CRect field = mCallback.rect;
    const auto caretColumn = [&]() {
        for (int x = int(field.left); x < int(field.right); ++x) {
            bool full = true;
            for (int y = int(field.top) + 4; y < int(field.bottom) - 4 && full; ++y)
                full = Drive::readPixel(window.display(), window.window(), x, y) == 0x000000u;
            if (full)
                return x - int(field.left);
        }
        return -1;
    };
    const int atEnd = caretColumn();
    EXPECT_GT(atEnd, int(field.width()) / 2);
    ASSERT_TRUE(Drive::xdotool({"key", "Home"}));
    Drive::pumpFor(window, 150);
    const int atStart = caretColumn();
    EXPECT_GE(atStart, 0);
    EXPECT_LT(atStart, 8);
    ASSERT_TRUE(Drive::xdotool({"key", "Escape"}));
    ASSERT_TRUE(pumpUntilClosed());
}

}   // namespace
}   // namespace Meruv::X11
