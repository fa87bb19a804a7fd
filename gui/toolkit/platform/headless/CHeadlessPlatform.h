// The headless backend: a fake clock and event loop, the platform frames of every new frame, and
// scripted answers for pop-up menus and text fields.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CManualEventLoop.h"
#include "IFrame.h"
#include "IOSTextEdit.h"
#include "IPlatformOptionMenu.h"

namespace Meruv {

class CHeadlessFrame;
class CView;

// One per test. While it lives it is the toolkit's backend: its manual event loop is the current
// event loop (the framework's 25 ms idle list and the toolkit's timer list run on it), its clock
// is the toolkit's clock, and every frame created gets a CHeadlessFrame. Time moves only in
// advance(), which fires every timer that falls due on the way. The destructor lets the idle list
// and the timer list wind down (they remove their timers on the tick after their last client
// left), puts the previous event loop back and leaves no backend installed. Main thread.
class CHeadlessPlatform : public IFrame::IClockSource
{
public:
    CHeadlessPlatform();
    ~CHeadlessPlatform() override;
    CHeadlessPlatform(const CHeadlessPlatform&) = delete;
    CHeadlessPlatform& operator=(const CHeadlessPlatform&) = delete;

    // Moves the fake clock; answers the number of timer callbacks made.
    int advance(uint32_t milliseconds);
    uint32_t milliseconds() const override;
    Core::CManualEventLoop& getEventLoop() { return mLoop; }

    // The platform frames alive now, oldest first.
    const std::vector<CHeadlessFrame*>& getFrames() const { return mFrames; }
    // The newest platform frame, or null.
    CHeadlessFrame* getLastFrame() const { return mFrames.empty() ? nullptr : mFrames.back(); }

    // Pop-up menus: the script picks the answer of each openMenu (and sets the chosen menu's value
    // itself when the test wants that); without one every menu is dismissed.
    using MenuScript = std::function<COptionMenuChoice(COptionMenu* menu)>;
    void setMenuScript(MenuScript script) { mMenuScript = std::move(script); }
    int getMenusOpened() const { return mMenusOpened; }

    // Text fields: the one open now (null when none), its callback and the view it edits. A test
    // types with typeText and ends editing through the callback, as Return or Escape would.
    class CTextField : public IOSTextEdit
    {
    public:
        CTextField(CHeadlessPlatform* platform, ITextEditCallback* callback, CView* view);
        ~CTextField() override;
        const char* getText() override { return mText.c_str(); }
        bool setText(const char*) override { return false; }
        void updateSize() override { ++mSizeUpdates; }
        // Replaces the field's text, kept to 254 bytes as the field's buffer is.
        void typeText(const char* text);
        ITextEditCallback* getCallback() const { return mCallback; }
        CView* getView() const { return mView; }
        int getSizeUpdates() const { return mSizeUpdates; }

    private:
        friend class CHeadlessPlatform;
        CHeadlessPlatform* mPlatform;
        ITextEditCallback* mCallback;
        CView* mView;
        std::string mText;
        int mSizeUpdates = 0;
    };
    CTextField* getTextField() const { return mTextField; }

private:
    friend class CHeadlessFrame;
    static IFrame* createFrame(CFrame* frame, const CRect& rect, void* parentSystemView, void* context);
    void frameDestroyed(CHeadlessFrame* frame);
    IPlatformOptionMenu* newOptionMenu();
    IOSTextEdit* newTextField(ITextEditCallback* callback, CView* view);

    Core::CManualEventLoop mLoop;
    Core::IEventLoop* mPreviousLoop;
    std::vector<CHeadlessFrame*> mFrames;
    MenuScript mMenuScript;
    int mMenusOpened = 0;
    CTextField* mTextField = nullptr;
};

}   // namespace Meruv
