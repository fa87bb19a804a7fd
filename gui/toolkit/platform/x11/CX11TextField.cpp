// Editing, drawing and placing of the X11 text field.
#include "CX11TextField.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

#include "CFontDesc.h"
#include "CX11Frame.h"
#include "CX11Window.h"
#include "ITextEditCallback.h"
#include "MeruvKeyCode.h"
#include "X11Blit.h"

namespace Meruv {
namespace X11 {
namespace {

// Edits a UTF-8 string in a child window of the editor and paints it with the toolkit's drawing
// context. handleEvent passes key presses to applyKey, which changes mText, mCaret and
// mSelectionStart; redraw then measures the text, settles the scroll and copies the surface to the
// window. Caret and selection start are byte offsets on character boundaries, and the selection is
// whatever lies between them, in either order. Without a field window, placing and drawing return
// at once while applyKey still edits the text.
constexpr double kInset = 3.0;
constexpr CColor kSelection = {120, 170, 240, 255};

// Continuation bytes have the form 10xxxxxx: of the pair 0xc3 0xa9, the mask leaves 0xc0 for the
// first and 0x80 for the second.
bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

// U+20AC takes the three-byte branch and gives 0xe2 0x82 0xac. A value above 0x10ffff matches no
// branch and gives an empty string.
std::string utf8Of(int64_t codeUnit)
{
    std::string out;
    const uint32_t c = uint32_t(codeUnit);
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        if (c >= 0xd800 && c <= 0xdfff)
            return out;   // a lone surrogate is no character
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else if (c <= 0x10ffff) {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
    return out;
}

// The longest prefix of text of at most limit bytes that ends on a character boundary.
std::string cutToBytes(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    // text[end] is the first byte left out; if it continues a character, the cut moves back to
    // that character's lead byte. With limit 254 and a two-byte character at offsets 253 and 254,
    // 253 bytes remain.
    size_t end = limit;
    while (end > 0 && isContinuationByte(text[end]))
        --end;
    return text.substr(0, end);
}

}   // namespace

CX11TextField::CX11TextField(CX11Frame* owner, CX11Window& window, ITextEditCallback* callback, CView* view)
    : mOwner(owner), mWindow(&window), mCallback(callback), mView(view)
{
    const char* initial = callback != nullptr ? callback->textEditGetText() : nullptr;
    mText = cutToBytes(initial != nullptr ? initial : "", kMaxTextBytes);
    mSelectionStart = 0;
    mCaret = mText.size();
    if (!window.isOpen() || !window.isUiThread() || callback == nullptr)
        return;

    Display* display = window.display();
    XSetWindowAttributes attributes{};
    // The visual and depth may differ from the parent's, and X then refuses the window with
    // BadMatch unless colormap and border pixel are given.
    attributes.colormap = window.visual().colormap;
    attributes.border_pixel = 0;
    attributes.background_pixel = 0;
    attributes.event_mask = ExposureMask | ButtonPressMask | KeyPressMask | KeyReleaseMask;
    mFieldWindow = XCreateWindow(display, window.window(), 0, 0, 1, 1, 0, window.visual().depth, InputOutput,
                                 static_cast<Visual*>(window.visual().visual),
                                 CWColormap | CWBorderPixel | CWBackPixel | CWEventMask, &attributes);
    window.addEventHandler(mFieldWindow, this);
    placeOverControl();
    // Mapping comes before the focus request because X answers XSetInputFocus with BadMatch for a
    // window that is not viewable.
    XMapRaised(display, mFieldWindow);
    XSync(display, False);
    XSetInputFocus(display, mFieldWindow, RevertToParent, CurrentTime);
    redraw();
}

CX11TextField::~CX11TextField()
{
    // After detach both pointers are null, so neither the owner nor the window is touched here.
    if (mOwner != nullptr)
        mOwner->textFieldClosed(this);
    if (mWindow != nullptr && mFieldWindow != 0 && mWindow->isOpen() && mWindow->isUiThread()) {
        // The keys go back to the host (the field's window still counts as ours here).
        mWindow->returnFocusToHost();
        mWindow->removeEventHandler(mFieldWindow);
        XDestroyWindow(mWindow->display(), mFieldWindow);
        XFlush(mWindow->display());
    }
}

// Unlike the destructor, this neither tells the owner nor returns the focus. Clearing the members
// keeps the destructor from destroying the window twice; the text stays readable through getText.
void CX11TextField::detach()
{
    if (mWindow != nullptr && mFieldWindow != 0 && mWindow->isOpen() && mWindow->isUiThread()) {
        mWindow->removeEventHandler(mFieldWindow);
        XDestroyWindow(mWindow->display(), mFieldWindow);
    }
    mOwner = nullptr;
    mWindow = nullptr;
    mFieldWindow = 0;
}

const char* CX11TextField::getText()
{
    // At most 254 bytes plus the terminating zero fit the 256-byte buffer. The returned pointer
    // belongs to the field and its contents are overwritten by the next call.
    const std::string bounded = cutToBytes(mText, kMaxTextBytes);
    std::memcpy(mBuffer, bounded.c_str(), bounded.size() + 1);
    return mBuffer;
}

void CX11TextField::updateSize()
{
    placeOverControl();
    redraw();
}

void CX11TextField::placeOverControl()
{
    if (mWindow == nullptr || mFieldWindow == 0 || mCallback == nullptr)
        return;
    CRect rect = mCallback->textEditGetSize();
    mCallback->convertPluginToWorld(rect);
    mRect = rect;
    // X rejects a window of zero width or height, hence the minimum of 1.
    const int width = std::max(1, int(rect.width()));
    const int height = std::max(1, int(rect.height()));
    XMoveResizeWindow(mWindow->display(), mFieldWindow, int(rect.left), int(rect.top), unsigned(width),
                      unsigned(height));
    // The buffer comes back zeroed and with the standard font, so a redraw has to follow, as it
    // does in the constructor and updateSize.
    mSurface.setSize(width, height);
}

double CX11TextField::textLeft(double textWidth) const
{
    const double width = mSurface.width();
    // Text wider than the field starts at the inset and scrolls sideways with the caret.
    if (textWidth > width - 2.0 * kInset)
        return kInset - mScroll;
    // In a field 100 wide, text 40 wide starts at 30 when centred and at 57 when right-aligned.
    switch (mCallback != nullptr ? mCallback->textEditGetHoriTxtAlign() : kLeftText) {
    case kCenterText:
        return std::max(kInset, (width - textWidth) / 2.0);
    case kRightText:
        return std::max(kInset, width - kInset - textWidth);
    default:
        return kInset;
    }
}

void CX11TextField::redraw()
{
    if (mWindow == nullptr || mFieldWindow == 0 || mCallback == nullptr)
        return;
    CDrawContext& context = mSurface.context();
    const double height = mSurface.height();
    CColor back = mCallback->textEditGetBackColor();
    back.alpha = 255;   // a window is opaque
    context.clear(back);
    // Set before anything is measured; caretAt later measures with the font that the last redraw
    // left in the context.
    context.setFont(kNormalFont, double(mCallback->textEditGetEditFontSize()) + 1.0, 0);
    const double textWidth = context.getStringWidth(mText.c_str());
    // Must run before textLeft, which reads the mScroll value settled here.
    scrollToCaret(textWidth, context.getStringWidth(mText.substr(0, mCaret).c_str()));
    const double left = textLeft(textWidth);
    const size_t from = std::min(mSelectionStart, mCaret);
    const size_t to = std::max(mSelectionStart, mCaret);
    if (from != to) {
        const double x1 = left + context.getStringWidth(mText.substr(0, from).c_str());
        const double x2 = left + context.getStringWidth(mText.substr(0, to).c_str());
        context.setFillColor(kSelection);
        context.drawRect(CRect(x1, 2, x2, height - 2), kDrawFilled);
    }
    const CColor font = mCallback->textEditGetFontColor();
    context.setFontColor(font);
    context.drawString(mText.c_str(), CRect(left, 0, left + textWidth + 4, height), true, kLeftText);
    // The caret.
    const double caretX = std::floor(left + context.getStringWidth(mText.substr(0, mCaret).c_str())) + 0.5;
    context.setFrameColor(font);
    // At width 1.0 a line centred on a half pixel fills one column: an offset of 20.3 becomes 20.5
    // and covers 20 to 21.
    context.setLineWidth(1.0);
    context.line(caretX, 3, caretX, height - 3);

    CMACBitmap& pixels = mSurface.pixels();
    putPixels(mWindow->display(), mFieldWindow, mWindow->gc(), mWindow->visual().visual,
              mWindow->visual().depth, pixels.getPixelPtr(), pixels.getWidth(), pixels.getHeight(),
              pixels.getBytesPerRow(), 0, 0, int(pixels.getWidth()), int(pixels.getHeight()), 0, 0);
    XFlush(mWindow->display());
}

void CX11TextField::scrollToCaret(double textWidth, double caretOffset)
{
    const double visible = mSurface.width() - 2.0 * kInset;
    if (textWidth <= visible) {
        mScroll = 0.0;
        return;
    }
    // The caret stays inside the field, and no more than the text's end is scrolled in.
    if (caretOffset - mScroll > visible)
        mScroll = caretOffset - visible;
    if (caretOffset - mScroll < 0.0)
        mScroll = caretOffset;
    // With 100 visible and text 160 wide, a caret at the end gives scroll 60, within the bound of
    // 61. If deleting shortens the text to 120, the bound drops to 21 and pulls the text back into
    // view. The early return guarantees that the upper bound exceeds zero.
    mScroll = std::clamp(mScroll, 0.0, textWidth - visible + 1.0);
}

// With nothing selected this erases zero bytes, so callers need no check of their own.
void CX11TextField::deleteSelection()
{
    const size_t from = std::min(mSelectionStart, mCaret);
    const size_t to = std::max(mSelectionStart, mCaret);
    mText.erase(from, to - from);
    mCaret = mSelectionStart = from;
}

void CX11TextField::insert(const std::string& utf8)
{
    // Deleting first lets the replaced bytes make room: with 254 bytes all selected, typing one
    // letter leaves just that letter. A character that does not fit whole is not inserted in part.
    deleteSelection();
    if (mText.size() + utf8.size() > kMaxTextBytes)
        return;   // full: the key is swallowed
    mText.insert(mCaret, utf8);
    mCaret += utf8.size();
    mSelectionStart = mCaret;
}

bool CX11TextField::applyKey(int64_t character, uint8_t virtualKey, uint8_t modifiers)
{
    const bool command = (modifiers & (kKeyModifierCommand | kKeyModifierControl)) != 0;
    // Control codes and command or control combinations skip insertion and are judged by virtual
    // key below. A false result makes handleEvent offer the key to the callback.
    if (character != 0 && !command && character >= 0x20 && character != 0x7f) {
        insert(utf8Of(character));
        return true;
    }
    if (command && (character == 'a' || character == 'A')) {
        mSelectionStart = 0;
        mCaret = mText.size();
        return true;
    }
    switch (virtualKey) {
    case kVirtualKeySpace:
        if (command)
            return false;
        // Reached when the space key comes without a character; a space with character 0x20 was
        // inserted above.
        insert(" ");
        return true;
    case kVirtualKeyBack:
        // Without a selection, the character before the caret is selected and then deleted. For a
        // two-byte character at offsets 3 and 4 with the caret at 5, the start steps to 4, a
        // continuation byte, then to 3, and both bytes go.
        if (mSelectionStart == mCaret && mCaret > 0) {
            do
                --mSelectionStart;
            while (mSelectionStart > 0 && isContinuationByte(mText[mSelectionStart]));
        }
        deleteSelection();
        return true;
    case kVirtualKeyDelete:
        // Here the selection start runs ahead of the caret; deleteSelection takes the lower
        // offset, so the caret stays in place.
        if (mSelectionStart == mCaret && mCaret < mText.size()) {
            do
                ++mSelectionStart;
            while (mSelectionStart < mText.size() && isContinuationByte(mText[mSelectionStart]));
        }
        deleteSelection();
        return true;
    case kVirtualKeyLeft:
        // A selection collapses to its left edge without a further step; Right does the same with
        // the right edge.
        if (mSelectionStart != mCaret)
            mCaret = std::min(mSelectionStart, mCaret);
        else if (mCaret > 0)
            do
                --mCaret;
            while (mCaret > 0 && isContinuationByte(mText[mCaret]));
        mSelectionStart = mCaret;
        return true;
    case kVirtualKeyRight:
        if (mSelectionStart != mCaret)
            mCaret = std::max(mSelectionStart, mCaret);
        else if (mCaret < mText.size())
            do
                ++mCaret;
            while (mCaret < mText.size() && isContinuationByte(mText[mCaret]));
        mSelectionStart = mCaret;
        return true;
    case kVirtualKeyHome:
        mCaret = mSelectionStart = 0;
        return true;
    case kVirtualKeyEnd:
        mCaret = mSelectionStart = mText.size();
        return true;
    default:
        return false;
    }
}

// Picks the character boundary nearest to x, including the one after the last character. With
// boundaries at 3, 11 and 19, a click at 8 is 5, 3 and 11 away and lands on the second. On a tie
// the earlier boundary wins.
size_t CX11TextField::caretAt(double x)
{
    CDrawContext& context = mSurface.context();
    const double left = textLeft(context.getStringWidth(mText.c_str()));
    size_t best = 0;
    double bestDistance = 1e9;
    for (size_t i = 0; i <= mText.size(); ++i) {
        if (i < mText.size() && isContinuationByte(mText[i]))
            continue;
        const double distance = std::abs(left + context.getStringWidth(mText.substr(0, i).c_str()) - x);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

bool CX11TextField::handleEvent(XEvent& event)
{
    if (mWindow == nullptr || mCallback == nullptr)
        return false;
    switch (event.type) {
    case Expose:
        // count tells how many Expose events still follow; redraw repaints the whole field, so
        // once after the last is enough.
        if (event.xexpose.count == 0)
            redraw();
        return true;
    case ButtonPress:
        if (event.xbutton.button == 1) {
            // The click's own time lets the server ignore this request if the focus has changed
            // since.
            XSetInputFocus(mWindow->display(), mFieldWindow, RevertToParent, event.xbutton.time);
            mCaret = mSelectionStart = caretAt(event.xbutton.x);
            redraw();
        }
        return true;
    case KeyRelease:
        return true;
    case KeyPress: {
        // A modifier pressed alone is consumed, so the callback does not see it as a key.
        if (IsModifierKey(XLookupKeysym(&event.xkey, 0)))
            return true;
        const TranslatedKey key = translateKeyEvent(event);
        if (key.virtualKey == kVirtualKeyReturn || key.virtualKey == kVirtualKeyEnter) {
            // The callback deletes this field: nothing of it may be touched afterwards.
            mCallback->textEditLooseFocus(true);
            return true;
        }
        if (key.virtualKey == kVirtualKeyEscape) {
            mCallback->textEditLooseFocus(false);
            return true;
        }
        if (applyKey(key.character, key.virtualKey, key.modifiers)) {
            redraw();
            return true;
        }
        // Keys that applyKey declines, such as Tab, go to the callback. As with Return and Escape,
        // no member is read after the call.
        MeruvKeyCode code;
        code.character = key.character;
        code.virt = key.virtualKey;
        code.modifier = key.modifiers;
        mCallback->textEditOnKeyDown(code);
        return true;
    }
    default:
        return false;
    }
}

}   // namespace X11
}   // namespace Meruv
