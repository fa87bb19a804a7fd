// Layout, drawing and the nested event loop of the X11 message box.
#include "CX11MessageBox.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>

#include "CFontDesc.h"
#include "CX11Surface.h"
#include "CX11Window.h"
#include "X11Blit.h"
#include "X11Errors.h"

namespace Meruv {
namespace X11 {
namespace {

// Shows an alert as a window of its own and blocks the caller until it has an answer. runAlert has
// layout() break the texts into lines and place the buttons, creates a window of exactly that
// size, then loops over events on a connection opened just for this dialog. draw() paints the same
// Layout that buttonAt() tests clicks against, so what is seen and what is hit agree. The answer
// is an index into the layout's button titles, and -1 stands for no button throughout.
constexpr double kMessageFontSize = 13.0;
constexpr double kTextFontSize = 12.0;
constexpr CColor kBackground = {236, 236, 236, 255};
constexpr CColor kText = {20, 20, 20, 255};
constexpr CColor kInformativeText = {70, 70, 70, 255};
constexpr CColor kButtonFace = {252, 252, 252, 255};
constexpr CColor kButtonBorder = {150, 150, 150, 255};
constexpr CColor kDefaultFace = {48, 112, 214, 255};
constexpr CColor kPressedFace = {200, 200, 200, 255};
constexpr CColor kFocusRing = {90, 150, 240, 255};

// The match is exact and case-sensitive; -1 tells runAlert that Escape has nothing to answer and
// that closing the window falls back to button 0.
int cancelButton(const std::vector<std::string>& titles)
{
    for (size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == "Cancel")
            return int(i);
    return -1;
}

// Gives -1 for the gaps between buttons and for the text area, the same value runAlert uses for
// "nothing pressed".
int buttonAt(const CX11MessageBox::Layout& layout, int x, int y)
{
    for (size_t i = 0; i < layout.buttons.size(); ++i)
        if (layout.buttons[i].pointInside(CPoint(x, y)))
            return int(i);
    return -1;
}

// Repaints the whole dialog from the layout and the two button states. The vertical steps must
// mirror the height sum in layout(): with two message lines and one informative line, the texts
// start at 18, 35 and 18 + 34 + 6 = 58.
void draw(CX11Surface& surface, const CX11MessageBox::Layout& layout, int focused, int pressed)
{
    CDrawContext& context = surface.context();
    context.clear(kBackground);
    double y = CX11MessageBox::kPadding;
    context.setFont(kNormalFont, kMessageFontSize, 1);
    context.setFontColor(kText);
    for (const std::string& line : layout.messageLines) {
        context.drawString(line.c_str(),
                           CRect(CX11MessageBox::kPadding, y, layout.width - CX11MessageBox::kPadding,
                                 y + CX11MessageBox::kLineHeight + 1),
                           true, kLeftText);
        y += CX11MessageBox::kLineHeight;
    }
    // This gap is the 6 that layout() adds to textHeight; change both together or the text and
    // buttons drift apart.
    y += 6;
    context.setFont(kNormalFont, kTextFontSize, 0);
    context.setFontColor(kInformativeText);
    for (const std::string& line : layout.informativeLines) {
        context.drawString(line.c_str(),
                           CRect(CX11MessageBox::kPadding, y, layout.width - CX11MessageBox::kPadding,
                                 y + CX11MessageBox::kLineHeight + 1),
                           true, kLeftText);
        y += CX11MessageBox::kLineHeight;
    }
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        const CRect& rect = layout.buttons[i];
        const bool isDefault = i == 0;
        context.setLineWidth(1.0);
        context.setFrameColor(int(i) == focused ? kFocusRing : kButtonBorder);
        // Pressed wins over default, so a held default button turns grey; the title colour below
        // follows the same test, keeping white text to the blue face.
        context.setFillColor(int(i) == pressed ? kPressedFace : (isDefault ? kDefaultFace : kButtonFace));
        context.drawRoundRect(rect, 5.0f, kDrawFilledAndStroked);
        context.setFont(kNormalFont, kTextFontSize, 0);
        context.setFontColor(isDefault && int(i) != pressed ? kWhiteCColor : kText);
        context.drawString(layout.buttonTitles[i].c_str(), rect, true, kCenterText);
    }
}

// The top-level window that holds window: the highest ancestor a window manager marked as a
// client (WM_STATE), else the child of the root. 0 when window is 0 or unknown.
Window topLevelOf(Display* display, Window window)
{
    // Asked for only if it exists: None means that nobody on this server has used WM_STATE, and
    // the walk then settles for the child of the root.
    const Atom wmState = XInternAtom(display, "WM_STATE", True);
    Window topLevel = 0;
    Window client = 0;
    while (window != 0) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        // XQueryTree answers 0 when it fails, for example for a window that is gone; the best
        // ancestor found so far is returned.
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
            return client != 0 ? client : topLevel;
        // Only the parent is wanted, but Xlib allocates the list of children all the same and the
        // caller must free it.
        if (children != nullptr)
            XFree(children);
        // Leaves before the root is recorded, so topLevel stays at the root's child.
        if (window == root)
            break;
        if (wmState != None) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            // Reads zero bytes, since only the property's presence matters: type stays None when
            // the window lacks it. Each marked ancestor overwrites client, so the highest one
            // wins.
            if (XGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType, &type, &format,
                                   &items, &after, &data) == Success &&
                type != None)
                client = window;
            if (data != nullptr)
                XFree(data);
        }
        topLevel = window;
        window = parent;
    }
    return client != 0 ? client : topLevel;
}
}   // namespace

// Fills each line greedily, paragraph by paragraph. If measure counts characters and width is 10,
// "aaaa bbbb cccc" gives "aaaa bbbb" (9 fits) and then "cccc", because adding it would make 14.
std::vector<std::string> CX11MessageBox::wrap(const std::string& text, double width,
                                              const std::function<double(const std::string&)>& measure)
{
    std::vector<std::string> lines;
    size_t paragraphStart = 0;
    // Runs with <= so that empty text still gives one empty line and text ending in a newline
    // gives an empty last line.
    while (paragraphStart <= text.size()) {
        size_t paragraphEnd = text.find('\n', paragraphStart);
        if (paragraphEnd == std::string::npos)
            paragraphEnd = text.size();
        const std::string paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);
        std::string line;
        size_t wordStart = 0;
        while (wordStart < paragraph.size()) {
            size_t wordEnd = paragraph.find(' ', wordStart);
            if (wordEnd == std::string::npos)
                wordEnd = paragraph.size();
            const std::string word = paragraph.substr(wordStart, wordEnd - wordStart);
            const std::string candidate = line.empty() ? word : line + " " + word;
            // Testing for an empty line first lets a word wider than the limit start its line,
            // with no blank line pushed before it.
            if (!line.empty() && measure(candidate) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            wordStart = wordEnd + 1;
        }
        // Pushed even when empty, which keeps blank lines between paragraphs.
        lines.push_back(line);
        if (paragraphEnd == text.size())
            break;
        paragraphStart = paragraphEnd + 1;
    }
    return lines;
}

// Works from the request and the measuring callback alone, with no window needed. One message line
// and no informative text give a text height of 17 + 6 = 23, a window height of 18 + 23 + 18 + 26
// + 18 = 103 and buttons starting at 59.
CX11MessageBox::Layout CX11MessageBox::layout(const MacOS::AlertRequest& request, const Measure& measure)
{
    Layout result;
    result.width = kWidth;
    const double textWidth = kWidth - 2 * kPadding;
    result.messageLines =
        wrap(request.message, textWidth, [&](const std::string& text) { return measure(text, true); });
    // Skipped when empty, because wrap() would return one blank line and make the dialog 17 pixels
    // taller.
    if (!request.informativeText.empty())
        result.informativeLines = wrap(request.informativeText, textWidth,
                                       [&](const std::string& text) { return measure(text, false); });
    // At least one title results, so index 0 is a valid default and the focus arithmetic in
    // runAlert does not divide by zero.
    result.buttonTitles = request.buttons.empty() ? std::vector<std::string>{"OK"} : request.buttons;

    const int textHeight = int(result.messageLines.size() + result.informativeLines.size()) * kLineHeight + 6;
    result.height = kPadding + textHeight + kPadding + kButtonHeight + kPadding;
    // The first button is the rightmost; the others follow to its left, 10 pixels apart.
    double right = kWidth - kPadding;
    const double top = result.height - kPadding - kButtonHeight;
    for (const std::string& title : result.buttonTitles) {
        // A title 40 wide needs 68 and gets the minimum of 84; one 100 wide gets 128. With two
        // narrow titles the first button spans 338 to 422 and the second 244 to 328.
        const double width = std::max(84.0, measure(title, false) + 28.0);
        result.buttons.push_back(CRect(right - width, top, right, top + kButtonHeight));
        right -= width + 10.0;
    }
    return result;
}

int CX11MessageBox::runAlert(const MacOS::AlertRequest& request)
{
    // Cleared first, so a thread polling lastWindow() does not take the previous dialog's id for
    // this one. The id stays set after the dialog closes.
    mLastWindow = 0;
    Display* display = XOpenDisplay(nullptr);
    registerConnection(display);
    X11VisualChoice visual;
    // A display that opens but offers no usable visual is treated like no display at all: the
    // connection is given back and the headless presenter answers.
    if (display == nullptr || !chooseVisual(display, visual)) {
        if (display != nullptr) {
            unregisterConnection(display);
            XCloseDisplay(display);
        }
        MacOS::CHeadlessDialogPresenter headless;
        return headless.runAlert(request);
    }

    // One pixel is enough to get a drawing context for measuring text; the surface takes its real
    // size once the layout is known.
    CX11Surface surface;
    surface.setSize(1, 1);
    // The sizes and weights must match those set in draw(), or lines would be broken for other
    // widths than the ones painted.
    const Layout layout = CX11MessageBox::layout(request, [&](const std::string& text, bool bold) {
        surface.context().setFont(kNormalFont, bold ? kMessageFontSize : kTextFontSize, bold ? 1 : 0);
        return surface.context().getStringWidth(text.c_str());
    });
    surface.setSize(layout.width, layout.height);

    const int screen = DefaultScreen(display);
    const int x = std::max(0, (DisplayWidth(display, screen) - layout.width) / 2);
    // A third of the free height goes above the dialog: 103 pixels on a 1080-pixel screen give
    // (1080 - 103) / 3 = 325. The lower bound of 0 keeps the top left corner visible when the
    // dialog is larger than the screen.
    const int y = std::max(0, (DisplayHeight(display, screen) - layout.height) / 3);
    XSetWindowAttributes attributes{};
    // Colour map and border pixel are set explicitly because the X server rejects a window whose
    // depth differs from its parent's when these are left to be inherited.
    attributes.colormap = visual.colormap;
    attributes.border_pixel = 0;
    attributes.background_pixel = 0;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask |
                            StructureNotifyMask | PointerMotionMask;
    const Window window = XCreateWindow(display, RootWindow(display, screen), x, y, unsigned(layout.width),
                                        unsigned(layout.height), 0, visual.depth, InputOutput,
                                        static_cast<Visual*>(visual.visual),
                                        CWColormap | CWBorderPixel | CWBackPixel | CWEventMask, &attributes);
    mLastWindow = window;
    XStoreName(display, window, request.message.c_str());
    // A dialog of fixed size, and a close button that answers instead of killing the host.
    XSizeHints hints{};
    hints.flags = PPosition | PMinSize | PMaxSize;
    hints.x = x;
    hints.y = y;
    hints.min_width = hints.max_width = layout.width;
    hints.min_height = hints.max_height = layout.height;
    XSetWMNormalHints(display, window, &hints);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    const Atom windowType = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialogType = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    // Xlib takes format 32 data as an array of longs, which is what an Atom is, so its address can
    // be passed as it stands.
    XChangeProperty(display, window, windowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dialogType), 1);
    // Kept above the host's window, which looks frozen while the dialog waits.
    if (const Window owner = topLevelOf(display, Window(CX11Window::dialogOwner())))
        XSetTransientForHint(display, window, owner);
    GC gc = XCreateGC(display, window, 0, nullptr);
    XMapRaised(display, window);

    const int buttonCount = int(layout.buttonTitles.size());
    const int cancel = cancelButton(layout.buttonTitles);
    // The focus starts on the default button; the loop below runs for as long as answer is
    // negative.
    int focused = 0;
    int pressed = -1;
    int answer = -1;
    auto show = [&] {
        draw(surface, layout, focused, pressed);
        putPixels(display, window, gc, visual.visual, visual.depth, surface.pixels().getPixelPtr(),
                  surface.pixels().getWidth(), surface.pixels().getHeight(),
                  surface.pixels().getBytesPerRow(), 0, 0, layout.width, layout.height, 0, 0);
        XFlush(display);
    };

    while (answer < 0) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case MapNotify:
            // Done on MapNotify and not right after mapping, as the server refuses the focus to a
            // window that is not yet viewable.
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            break;
        case Expose:
            // The count tells how many Expose events are still to come, so a burst of them costs
            // one redraw.
            if (event.xexpose.count == 0)
                show();
            break;
        case ButtonPress:
            if (event.xbutton.button == 1) {
                pressed = buttonAt(layout, event.xbutton.x, event.xbutton.y);
                show();
            }
            break;
        case ButtonRelease:
            if (event.xbutton.button == 1) {
                // A click counts only when press and release hit the same button; dragging off
                // before letting go cancels it.
                if (pressed >= 0 && buttonAt(layout, event.xbutton.x, event.xbutton.y) == pressed)
                    answer = pressed;
                pressed = -1;
                show();
            }
            break;
        case KeyPress: {
            // Index 0 gives the key without its modifiers, so Shift has to be read from the
            // event's state below.
            const KeySym keySym = XLookupKeysym(&event.xkey, 0);
            if (keySym == XK_Return || keySym == XK_KP_Enter)
                answer = 0;
            else if (keySym == XK_Escape && cancel >= 0)
                answer = cancel;
            else if (keySym == XK_space)
                answer = focused;
            else if (keySym == XK_Tab || keySym == XK_Left || keySym == XK_ISO_Left_Tab ||
                     keySym == XK_Right) {
                // Buttons run right to left: Left and Tab go on to the next one.
                const bool forward =
                    (keySym == XK_Tab && !(event.xkey.state & ShiftMask)) || keySym == XK_Left;
                // Stepping back adds buttonCount - 1 to avoid a negative remainder: with three
                // buttons, going back from 0 gives (0 + 2) % 3 = 2. Right, Shift+Tab and
                // ISO_Left_Tab all step back.
                focused = (focused + (forward ? 1 : buttonCount - 1)) % buttonCount;
                show();
            }
            break;
        }
        case ClientMessage:
            if (Atom(event.xclient.data.l[0]) == deleteWindow)
                answer = cancel >= 0 ? cancel : 0;
            break;
        default:
            break;
        }
    }

    // What belongs to the connection is released while it is open, and XSync waits for the server
    // to work through it, so late errors arrive before the connection is unregistered.
    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    releaseVisual(display, visual);
    XSync(display, False);
    unregisterConnection(display);
    XCloseDisplay(display);
    return answer;
}

}   // namespace X11
}   // namespace Meruv
