// Layout, drawing and the nested event loop of the X11 pop-up menu.
#include "CX11PopupMenu.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>

#include "CFontDesc.h"
#include "CX11Surface.h"
#include "CX11Window.h"

namespace Meruv {
namespace X11 {
namespace {

// Runs a pop-up menu with its submenus as a stack of undecorated windows, on the connection of the
// editor's window. run() opens the first level, grabs pointer and keyboard, then handles events
// itself until an entry is chosen or the menu is dismissed. mLevels holds the open menus from
// outermost to innermost, and keys go to the last one. mWindow is set only while run() is working,
// and the methods that open, draw and close levels depend on it.
constexpr double kFontSize = 12.0;
constexpr int kCheckColumn = 22;
constexpr int kArrowColumn = 22;
constexpr CColor kBackground = {248, 248, 248, 255};
constexpr CColor kBorder = {150, 150, 150, 255};
constexpr CColor kText = {20, 20, 20, 255};
constexpr CColor kDisabledText = {150, 150, 150, 255};
constexpr CColor kHighlight = {48, 112, 214, 255};
constexpr CColor kSeparator = {210, 210, 210, 255};

// Measures with a context of our own, so layout needs no window.
double measureWithRenderer(const std::string& text)
{
    // Made on the first call and kept for the life of the process. The font set below must match
    // the one in drawLevel(), or titles would not fit their rows.
    static CX11Surface* surface = [] {
        auto* made = new CX11Surface;
        made->setSize(1, 1);
        return made;
    }();
    surface->context().setFont(kNormalFont, kFontSize, 0);
    return surface->context().getStringWidth(text.c_str());
}

// Server times wrap after 49 days; compare them as a signed difference.
bool timeBefore(Time time, Time reference)
{
    // Cut to 32 bits first, as Time can be wider than the server's counter. Time 5 against
    // reference 0xFFFFFFF0 gives a difference of 21, so it counts as later despite the wrap.
    return int32_t(uint32_t(time) - uint32_t(reference)) < 0;
}

// The X server's time now: a property change on window and the notification it sends back.
Time serverTime(Display* display, Window window)
{
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    // XSelectInput replaces the whole mask, so the current one is read, extended and put back
    // afterwards.
    XSelectInput(display, window, attributes.your_event_mask | PropertyChangeMask);
    const Atom atom = XInternAtom(display, "_TARSIS_MENU_OPENED", False);
    // Appending zero items leaves the property's content alone but still makes the server send a
    // time-stamped notification.
    XChangeProperty(display, window, atom, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
    XEvent event;
    // Blocks until the notification for this window arrives; other events stay in the queue for
    // the menu's loop.
    XWindowEvent(display, window, PropertyChangeMask, &event);
    XSelectInput(display, window, attributes.your_event_mask);
    return event.xproperty.time;
}

}   // namespace

// One open menu window. The model belongs to the caller of run() and must outlive the level; x and
// y are the position after clamping, against which pointer positions are tested; highlighted is -1
// when no row is marked.
struct CX11PopupMenu::Level
{
    const CX11MenuModel* model = nullptr;
    Layout layout;
    Window window = 0;
    int x = 0;   // screen position
    int y = 0;
    int highlighted = -1;
    CX11Surface surface;
};

CX11PopupMenu::CX11PopupMenu() = default;

CX11PopupMenu::~CX11PopupMenu()
{
    // mWindow is still set only if run() did not reach its end; closing the levels needs its
    // display.
    if (mWindow != nullptr)
        closeLevelsFrom(0);
}

// Rules out entries drawn in grey (0x01), indented ones (0x02) and separators (0x08). An entry
// with a submenu can pass, so callers test for that themselves.
bool CX11PopupMenu::isSelectable(const CX11MenuModel::Entry& entry)
{
    return (entry.flags & (0x01 | 0x02 | 0x08)) == 0;
}

// Numbers start at 1: index 4 gives "5 " in mode 2, "05 " in mode 3 and "005 " in mode 4. Any
// other mode leaves the title as it is.
std::string CX11PopupMenu::prefixedTitle(long mode, int index, const std::string& title)
{
    const char* format = mode == 2 ? "%1d " : mode == 3 ? "%02d " : mode == 4 ? "%03d " : nullptr;
    if (format == nullptr)
        return title;
    char prefix[16];
    std::snprintf(prefix, sizeof(prefix), format, index + 1);
    return prefix + title;
}

// The modifiers come in a fixed order whatever the bits: 0x30 with "S" gives "Ctrl+Shift+S".
// Without a key text there is no label, even if modifiers are set.
std::string CX11PopupMenu::keyLabel(const std::string& keyText, long keyModifiers)
{
    if (keyText.empty())
        return "";
    std::string label;
    if (keyModifiers & 0x20)
        label += "Ctrl+";
    if (keyModifiers & 0x40)
        label += "Alt+";
    if (keyModifiers & 0x80)
        label += "Super+";
    if (keyModifiers & 0x10)
        label += "Shift+";
    return label + keyText;
}

// Stacks the rows from top to bottom while measuring them; their right edges are filled in at the
// end, once the widest entry is known. rows keeps the same indices as the model's entries,
// separators included.
CX11PopupMenu::Layout CX11PopupMenu::layout(const CX11MenuModel& model, int minimumWidth,
                                            double (*measure)(const std::string&))
{
    if (measure == nullptr)
        measure = &measureWithRenderer;
    Layout result;
    double widest = 0.0;
    double widestKey = 0.0;
    int y = kPadding;
    for (const CX11MenuModel::Entry& entry : model.entries) {
        const int height = (entry.flags & 0x08) ? kSeparatorHeight : kRowHeight;
        result.rows.push_back(CRect(0, y, 0, y + height));
        y += height;
        if (entry.flags & 0x08)
            continue;
        // Titles and key labels are tracked separately, so a long title and a long key from
        // different rows both fit.
        widest = std::max(widest, measure(entry.title) + ((entry.flags & 0x02) ? kTitleIndent : 0));
        const std::string key = keyLabel(entry.keyText, entry.keyModifiers);
        if (!key.empty())
            widestKey = std::max(widestKey, measure(key) + 16.0);
    }
    result.height = y + kPadding;
    // A title of 60.7 and a key of 30 + 16 give 22 + 60.7 + 46 + 22 = 150.7, rounded to 151 by the
    // added half; a wider control sets the width instead.
    result.width = std::max(minimumWidth, int(kCheckColumn + widest + widestKey + kArrowColumn + 0.5));
    for (CRect& row : result.rows)
        row.right = result.width;
    return result;
}

std::vector<unsigned long> CX11PopupMenu::openWindows() const
{
    std::vector<unsigned long> windows;
    for (const auto& level : mLevels)
        windows.push_back(level->window);
    return windows;
}

// Adds a new innermost level. Nothing is painted here: the window's first Expose event does that.
void CX11PopupMenu::openLevel(const CX11MenuModel& model, int screenX, int screenY, int minimumWidth,
                              int highlighted)
{
    Display* display = mWindow->display();
    auto level = std::make_unique<Level>();
    level->model = &model;
    level->layout = layout(model, minimumWidth, nullptr);
    level->highlighted = highlighted;
    const int screen = DefaultScreen(display);
    // Kept on the screen.
    level->x = std::clamp(screenX, 0, std::max(0, DisplayWidth(display, screen) - level->layout.width));
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires; a menu
    // taller than the screen starts at the top. On a 1080-pixel screen, a menu 300 high asked for
    // at 900 moves up to 780.
    level->y = std::clamp(screenY, 0, std::max(0, DisplayHeight(display, screen) - level->layout.height));
    level->surface.setSize(level->layout.width, level->layout.height);

    XSetWindowAttributes attributes{};
    // Keeps the window manager from placing, framing or focusing the menu.
    attributes.override_redirect = True;
    attributes.colormap = mWindow->visual().colormap;
    attributes.border_pixel = 0;
    attributes.background_pixel = 0;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            KeyPressMask | StructureNotifyMask;
    level->window = XCreateWindow(
        display, RootWindow(display, screen), level->x, level->y, unsigned(level->layout.width),
        unsigned(level->layout.height), 0, mWindow->visual().depth, InputOutput,
        static_cast<Visual*>(mWindow->visual().visual),
        CWOverrideRedirect | CWColormap | CWBorderPixel | CWBackPixel | CWEventMask, &attributes);
    XMapRaised(display, level->window);
    mLevels.push_back(std::move(level));
}

void CX11PopupMenu::closeLevelsFrom(size_t first)
{
    // Goes from the innermost level outwards; nothing happens when fewer levels than first are
    // open.
    while (mLevels.size() > first) {
        XDestroyWindow(mWindow->display(), mLevels.back()->window);
        mLevels.pop_back();
    }
}

void CX11PopupMenu::drawLevel(Level& level)
{
    CDrawContext& context = level.surface.context();
    context.clear(kBackground);
    context.setLineWidth(1.0);
    context.setFrameColor(kBorder);
    // A one-pixel stroke is centred on its path, so the half-pixel inset makes it cover exactly
    // the outermost pixels.
    context.drawRect(CRect(0.5, 0.5, level.layout.width - 0.5, level.layout.height - 0.5), kDrawStroked);
    context.setFont(kNormalFont, kFontSize, 0);
    for (size_t i = 0; i < level.model->entries.size(); ++i) {
        const CX11MenuModel::Entry& entry = level.model->entries[i];
        const CRect& row = level.layout.rows[i];
        if (entry.flags & 0x08) {
            context.setFrameColor(kSeparator);
            const double y = (row.top + row.bottom) / 2.0 + 0.5;
            context.line(6, y, row.right - 6, y);
            continue;
        }
        // Moving the pointer can leave highlighted on a separator or a disabled entry; this test
        // keeps such rows from being painted as chosen.
        const bool highlighted = int(i) == level.highlighted && (isSelectable(entry) || entry.submenu);
        if (highlighted) {
            context.setFillColor(kHighlight);
            context.drawRect(CRect(2, row.top, row.right - 2, row.bottom), kDrawFilled);
        }
        const CColor textColour = highlighted ? kWhiteCColor : (entry.flags & 0x01) ? kDisabledText : kText;
        context.setFontColor(textColour);
        context.setFrameColor(textColour);
        if (entry.flags & 0x04) {
            // A check mark in the first column.
            context.setLineWidth(1.6);
            const double middle = (row.top + row.bottom) / 2.0;
            context.moveTo(CPoint(7, middle));
            context.lineTo(CPoint(10, middle + 4));
            context.lineTo(CPoint(16, middle - 4));
            // Put back for the separators further down, which do not set a width of their own.
            context.setLineWidth(1.0);
        }
        const double left = kCheckColumn + ((entry.flags & 0x02) ? kTitleIndent : 0);
        context.drawString(entry.title.c_str(), CRect(left, row.top, row.right - kArrowColumn, row.bottom),
                           true, kLeftText);
        const std::string key = keyLabel(entry.keyText, entry.keyModifiers);
        if (!key.empty())
            context.drawString(key.c_str(), CRect(left, row.top, row.right - kArrowColumn + 8, row.bottom),
                               true, kRightText);
        if (entry.submenu) {
            const double middle = (row.top + row.bottom) / 2.0;
            context.setFillColor(textColour);
            context.moveTo(CPoint(row.right - 14, middle - 4));
            context.lineTo(CPoint(row.right - 9, middle));
            context.lineTo(CPoint(row.right - 14, middle + 4));
        }
    }
    const CMACBitmap& pixels = level.surface.pixels();
    putPixels(mWindow->display(), level.window, mWindow->gc(), mWindow->visual().visual,
              mWindow->visual().depth, const_cast<CMACBitmap&>(pixels).getPixelPtr(), pixels.getWidth(),
              pixels.getHeight(), pixels.getBytesPerRow(), 0, 0, int(pixels.getWidth()),
              int(pixels.getHeight()), 0, 0);
}

// Takes screen coordinates, since an event may be reported relative to another window than the one
// under the pointer. True with row -1 means inside a menu but on its padding; false means outside
// all of them.
bool CX11PopupMenu::findRow(int rootX, int rootY, size_t& levelIndex, int& row) const
{
    // The innermost level lies on top.
    for (size_t i = mLevels.size(); i-- > 0;) {
        const Level& level = *mLevels[i];
        const int x = rootX - level.x;
        const int y = rootY - level.y;
        if (x < 0 || y < 0 || x >= level.layout.width || y >= level.layout.height)
            continue;
        levelIndex = i;
        row = -1;
        for (size_t r = 0; r < level.layout.rows.size(); ++r)
            if (y >= level.layout.rows[r].top && y < level.layout.rows[r].bottom)
                row = int(r);
        return true;
    }
    return false;
}

// Moves within the innermost level, wrapping around and passing over entries that cannot be used.
// With five entries, a step of -1 from 0 gives (0 - 1 + 5) % 5 = 4; with nothing highlighted, Down
// starts at 0 and Up at 4. At most one round is made, so a menu with no usable entry keeps its
// highlight.
void CX11PopupMenu::moveHighlight(int step)
{
    Level& level = *mLevels.back();
    const int count = int(level.model->entries.size());
    int index = level.highlighted;
    for (int tries = 0; tries < count; ++tries) {
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        const CX11MenuModel::Entry& entry = level.model->entries[size_t(index)];
        if (isSelectable(entry) || (entry.submenu && !(entry.flags & 0x01))) {
            level.highlighted = index;
            drawLevel(level);
            return;
        }
    }
}

CX11PopupMenu::Choice CX11PopupMenu::run(CX11Window& window, const CX11MenuModel& model, const CRect& anchor,
                                         bool popUpStyle, int currentIndex)
{
    Choice choice;
    // Nothing is opened for a closed window, on another thread or for an empty model; the returned
    // choice has no menu.
    if (!window.isOpen() || !window.isUiThread() || model.entries.empty())
        return choice;
    mWindow = &window;
    Display* display = window.display();
    int originX = 0;
    int originY = 0;
    window.getPositionOnScreen(originX, originY);

    // Laid out ahead of openLevel(), because the pop-up style needs the current row's position
    // before the window can be placed.
    const Layout first = layout(model, int(anchor.width()), nullptr);
    int top = originY + int(anchor.bottom);
    // Shifts the menu up so that the current row covers the control: with the control at 300 on
    // the screen and the row at 44 in the menu, the window starts at 256.
    if (popUpStyle && currentIndex >= 0 && size_t(currentIndex) < first.rows.size())
        top = originY + int(anchor.top) - int(first.rows[size_t(currentIndex)].top);
    openLevel(model, originX + int(anchor.left), top, int(anchor.width()), currentIndex);

    // Take pointer and keyboard; the window must be viewable first. Without both (another client
    // holds a grab) the menu could neither see its clicks nor be dismissed: it closes at once.
    XSync(display, False);
    const unsigned pointerMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    bool pointerGrabbed = false;
    bool keyboardGrabbed = false;
    // A grab fails while the window is not yet viewable or another client holds one, so it is
    // retried with short waits. The two are tracked apart, and one already gained is not requested
    // again.
    for (int attempt = 0; attempt < 50 && !(pointerGrabbed && keyboardGrabbed); ++attempt) {
        if (attempt > 0)
            window.waitForEvents(5);
        if (!pointerGrabbed)
            pointerGrabbed = XGrabPointer(display, mLevels[0]->window, True, pointerMask, GrabModeAsync,
                                          GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
        if (!keyboardGrabbed)
            keyboardGrabbed = XGrabKeyboard(display, mLevels[0]->window, True, GrabModeAsync, GrabModeAsync,
                                            CurrentTime) == GrabSuccess;
    }
    // Shared by the failed start and the normal end. The levels must be closed before mWindow is
    // cleared, and the flush sends the ungrabs at once instead of leaving the desktop's input
    // held.
    const auto finish = [&] {
        if (keyboardGrabbed)
            XUngrabKeyboard(display, CurrentTime);
        if (pointerGrabbed)
            XUngrabPointer(display, CurrentTime);
        closeLevelsFrom(0);
        XFlush(display);
        mWindow = nullptr;
    };
    if (!pointerGrabbed || !keyboardGrabbed) {
        finish();
        return choice;
    }
    // Taken from the server, since event times are on its clock and not on ours; presses queued
    // before this moment belong to the click that opened the menu.
    const Time openedAt = serverTime(display, mLevels[0]->window);
    bool pressedInside = false;
    bool done = false;

    // Ends the loop only for an entry that can be chosen. Padding, separators, disabled entries
    // and submenu titles leave the menu open.
    auto choose = [&](size_t levelIndex, int row) {
        const Level& level = *mLevels[levelIndex];
        if (row < 0 || size_t(row) >= level.model->entries.size())
            return;
        const CX11MenuModel::Entry& entry = level.model->entries[size_t(row)];
        if (!isSelectable(entry) || entry.submenu)
            return;
        choice.menu = level.model;
        choice.index = row;
        done = true;
    };
    auto openSubmenuOf = [&](size_t levelIndex, int row) {
        Level& level = *mLevels[levelIndex];
        const CX11MenuModel::Entry& entry = level.model->entries[size_t(row)];
        if (!entry.submenu || (entry.flags & 0x01) || entry.submenu->entries.empty())
            return;
        // Already showing: without this, each pointer movement along the row would close and
        // reopen the submenu.
        if (mLevels.size() > levelIndex + 1 && mLevels[levelIndex + 1]->model == entry.submenu.get())
            return;
        closeLevelsFrom(levelIndex + 1);
        // Overlaps the parent by two pixels. A submenu's first row starts kPadding below its
        // window's top, so subtracting that lines it up with the parent's row.
        openLevel(*entry.submenu, level.x + level.layout.width - 2,
                  level.y + int(level.layout.rows[size_t(row)].top) - kPadding, 0, -1);
    };

    const auto isOurs = [&](Window target) {
        if (target == window.window())
            return true;
        for (const auto& level : mLevels)
            if (level->window == target)
                return true;
        return false;
    };
    while (!done) {
        // Never blocks for long inside Xlib: waits on the connection with a time-out.
        if (XPending(display) == 0) {
            window.waitForEvents(50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        // The connection is shared with the editor's window, whose Expose events land in this loop
        // too and have to be served here.
        if (window.showIfExposed(event))
            continue;
        switch (event.type) {
        case DestroyNotify:
        case UnmapNotify:
            // A menu window (or the editor's) destroyed or hidden by someone else ends the menu.
            if (isOurs(event.xany.window))
                done = true;
            break;
        case Expose:
            for (auto& level : mLevels)
                if (level->window == event.xexpose.window && event.xexpose.count == 0)
                    drawLevel(*level);
            break;
        case MotionNotify: {
            size_t levelIndex = 0;
            int row = -1;
            // Outside all levels nothing changes, so open submenus survive the pointer straying
            // off the menu.
            if (!findRow(event.xmotion.x_root, event.xmotion.y_root, levelIndex, row))
                break;
            Level& level = *mLevels[levelIndex];
            if (row != level.highlighted) {
                level.highlighted = row;
                drawLevel(level);
            }
            if (row >= 0 && level.model->entries[size_t(row)].submenu)
                openSubmenuOf(levelIndex, row);
            else
                closeLevelsFrom(levelIndex + 1);
            break;
        }
        case ButtonPress: {
            // A click that was queued before the menu opened is the one that opened it.
            if (event.xbutton.button > 3 || timeBefore(event.xbutton.time, openedAt))
                break;
            size_t levelIndex = 0;
            int row = -1;
            // A press only notes that the click began inside; the entry is chosen on release,
            // which allows dragging to another one first.
            if (findRow(event.xbutton.x_root, event.xbutton.y_root, levelIndex, row))
                pressedInside = true;
            else
                done = true;   // a click outside dismisses the menu
            break;
        }
        case ButtonRelease: {
            if (event.xbutton.button > 3)
                break;
            // A release without a press in the menu ends the click that opened it: it chooses only
            // when the button was held and dragged onto an entry.
            if (!pressedInside &&
                (timeBefore(event.xbutton.time, openedAt) || event.xbutton.time - openedAt < kReleaseGraceMs))
                break;
            pressedInside = false;
            size_t levelIndex = 0;
            int row = -1;
            if (findRow(event.xbutton.x_root, event.xbutton.y_root, levelIndex, row))
                choose(levelIndex, row);
            break;
        }
        case KeyPress: {
            const KeySym keySym = XLookupKeysym(&event.xkey, 0);
            Level& level = *mLevels.back();
            if (keySym == XK_Escape) {
                done = true;
            } else if (keySym == XK_Down) {
                moveHighlight(1);
            } else if (keySym == XK_Up) {
                moveHighlight(-1);
            } else if (keySym == XK_Left && mLevels.size() > 1) {
                // Closes just the innermost submenu; on the first level Left does nothing.
                closeLevelsFrom(mLevels.size() - 1);
            } else if ((keySym == XK_Right || keySym == XK_Return || keySym == XK_KP_Enter ||
                        keySym == XK_space) &&
                       level.highlighted >= 0) {
                const size_t levelIndex = mLevels.size() - 1;
                if (level.model->entries[size_t(level.highlighted)].submenu) {
                    openSubmenuOf(levelIndex, level.highlighted);
                    // A disabled or empty submenu opens no level. When one did open, its first
                    // usable entry is highlighted so the keyboard can go on from there.
                    if (mLevels.size() > levelIndex + 1)
                        moveHighlight(1);
                } else if (keySym != XK_Right) {
                    // Return, Enter and space choose the entry; Right is kept for opening
                    // submenus.
                    choose(levelIndex, level.highlighted);
                }
            }
            break;
        }
        default:
            break;
        }
    }

    finish();
    // choice.menu points into the caller's model and not into a level, so it stays valid after the
    // levels are closed.
    return choice;
}

}   // namespace X11
}   // namespace Meruv
