// The platform frame without a window system: events come from tests, pixels go to an image.
#pragma once

#include <cstdint>
#include <vector>

#include "CColor.h"
#include "IFrame.h"
#include "IOSGraphicsContext.h"
#include "MeruvKeyCode.h"

namespace Meruv {

class CHeadlessPlatform;

// Stands where a native view would: it feeds the frame mouse, wheel and key events the way the
// window-system layer does (points in window coordinates, converted to plug-in coordinates), and
// whenever the frame asks for its back buffer to be shown it copies the buffer into its window
// image, which tests read. Main thread.
class CHeadlessFrame : public IFrame, public IOSGraphicsContext
{
public:
    CHeadlessFrame(CFrame* frame, const CRect& rect, void* parentSystemView, CHeadlessPlatform* platform);
    ~CHeadlessFrame() override;

    bool getGlobalPosition(CPoint& point) const override;
    bool setSize(const CRect& rect) override;
    bool getSize(CRect& rect) const override;
    bool getCurrentMousePosition(CPoint& point) const override;
    bool getCurrentMouseButtons(int64_t& buttons) const override;
    bool setMouseCursor(CCursorType type) override;
    bool invalidRect(const CRect& rect) override;
    IOSTextEdit* createPlatformTextEdit(CFrame* frame, ITextEditCallback* callback, CView* view) override;
    IPlatformOptionMenu* createOptionMenu(CFrame* frame) override;
    void* getSystemWindow() const override { return const_cast<CHeadlessFrame*>(this); }

    // IOSGraphicsContext: the window image takes the shown pixels.
    void drawImage(const unsigned char* pixels, uint32_t width, uint32_t height, uint32_t bytesPerRow,
                   const CRect& destination) override;

    // Input, as the window system would deliver it. Buttons are the toolkit's button word (a
    // control-click is kLButton | kControl; a double click adds kDoubleClick). Each answers what the
    // frame answered (0 when the frame is gone).
    int64_t mouseDown(const CPoint& where, int64_t buttons = kLButton);
    int64_t mouseUp(const CPoint& where, int64_t buttons = kLButton);
    int64_t mouseMove(const CPoint& where, int64_t buttons = 0);
    int64_t mouseExit(const CPoint& where);
    // Down and up at one point.
    void click(const CPoint& where, int64_t buttons = kLButton);
    // Down at from, moves in steps, up at to.
    void drag(const CPoint& from, const CPoint& to, int steps = 4, int64_t buttons = kLButton);
    // Horizontal first, then vertical, as one trackpad event; modifiers are shift/command/option/
    // control bits. Answers whether a view took either step.
    bool wheel(const CPoint& where, float deltaX, float deltaY, int64_t modifiers = 0);
    int64_t keyDown(MeruvKeyCode keyCode);
    int64_t keyUp(MeruvKeyCode keyCode);
    // Down and up of a character or a virtual key.
    int64_t pressKey(int64_t character, uint8_t virtualKey = kVirtualKeyNone, uint8_t modifiers = 0);

    // What the window shows: the last image handed over (black before the first).
    uint32_t getWindowWidth() const { return mWindowWidth; }
    uint32_t getWindowHeight() const { return mWindowHeight; }
    // The colour at a window pixel as red, green, blue, alpha; transparent outside the window.
    CColor windowPixel(int x, int y) const;
    // How often the frame asked for its buffer to be shown.
    int getShowCount() const { return mShowCount; }
    CCursorType getCursor() const { return mCursor; }
    void* getParentSystemView() const { return mParentSystemView; }
    const CRect& getNativeRect() const { return mNativeRect; }
    // The native view is being destroyed: no event reaches the frame any more.
    void detachFrame() { mFrame = nullptr; }

private:
    friend class CHeadlessPlatform;
    CHeadlessPlatform* mPlatform;
    void* mParentSystemView;
    CRect mNativeRect;
    CPoint mMousePosition{-1.0, -1.0};
    CCursorType mCursor = kCursorDefault;
    int mShowCount = 0;
    uint32_t mWindowWidth = 0;
    uint32_t mWindowHeight = 0;
    std::vector<uint32_t> mWindow;   // BGRA words, rows top to bottom
};

}   // namespace Meruv
