// The text field placed over a control while its text is edited, drawn by the toolkit.
#pragma once

#include <string>

#include "CX11Surface.h"
#include "IOSTextEdit.h"
#include "IX11WindowListener.h"

namespace Meruv {

class CView;
class ITextEditCallback;

namespace X11 {

class CX11Frame;
class CX11Window;

// A child window of the editor window over the callback's rectangle (textEditGetSize, in window
// pixels through convertPluginToWorld) that takes the keyboard focus. It starts with the callback's
// text, all of it selected, in the callback's colours, font size + 1 and alignment. Typing replaces
// the selection or inserts at the caret (at most 254 bytes of UTF-8); Backspace, Delete, Left,
// Right, Home, End and Ctrl+A edit as usual; text wider than the field scrolls sideways so the
// caret stays in view; Return commits (textEditLooseFocus(true)) and Escape
// cancels (textEditLooseFocus(false)); the callback then deletes the field. Any other key goes to
// the callback's textEditOnKeyDown. UI thread.
class CX11TextField : public IOSTextEdit, private IX11EventHandler
{
public:
    static constexpr size_t kMaxTextBytes = 254;

    CX11TextField(CX11Frame* owner, CX11Window& window, ITextEditCallback* callback, CView* view);
    ~CX11TextField() override;
    CX11TextField(const CX11TextField&) = delete;
    CX11TextField& operator=(const CX11TextField&) = delete;

    const char* getText() override;
    // Has no effect; the field's text changes only by typing.
    bool setText(const char*) override { return false; }
    // Moves the field over the callback's rectangle again.
    void updateSize() override;

    // The editor window is going away, or another field opened: the field's window goes and the
    // field does nothing from now on.
    void detach();
    unsigned long window() const { return mFieldWindow; }
    // Caret and selection as byte offsets into the text (for tests).
    size_t caret() const { return mCaret; }
    bool hasSelection() const { return mSelectionStart != mCaret; }

    // Edits without a window (used by the key handler; public for tests): answers false when the key
    // is not an editing key.
    bool applyKey(int64_t character, uint8_t virtualKey, uint8_t modifiers);
    const std::string& text() const { return mText; }

private:
    bool handleEvent(union _XEvent& event) override;
    void placeOverControl();
    void redraw();
    void deleteSelection();
    void insert(const std::string& utf8);
    size_t caretAt(double x);
    double textLeft(double textWidth) const;
    void scrollToCaret(double textWidth, double caretOffset);

    CX11Frame* mOwner;
    CX11Window* mWindow;
    ITextEditCallback* mCallback;
    CView* mView;
    unsigned long mFieldWindow = 0;
    CX11Surface mSurface;
    CRect mRect;
    std::string mText;
    size_t mCaret = 0;
    size_t mSelectionStart = 0;
    double mScroll = 0.0;   // how far text wider than the field is moved left
    char mBuffer[256] = {};
};

}   // namespace X11
}   // namespace Meruv
