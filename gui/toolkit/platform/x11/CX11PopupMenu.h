// A pop-up menu drawn by the toolkit in override-redirect windows, run by a nested event loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CRect.h"

namespace Meruv {
namespace X11 {

class CX11Window;

// What the menu shows: one entry per item of the option menu it stands for, in its order, so an
// entry's index is the item's index. flags: 0x01 disabled, 0x02 title (indented, cannot be chosen),
// 0x04 checked, 0x08 separator. keyModifiers are the button word's bits (0x10 shift, 0x20 command,
// 0x40 option, 0x80 control).
struct CX11MenuModel
{
    struct Entry
    {
        std::string title;
        long flags = 0;
        std::string keyText;
        long keyModifiers = 0;
        std::unique_ptr<CX11MenuModel> submenu;
    };
    std::vector<Entry> entries;
    const void* owner = nullptr;   // the option menu (or submenu) this model was built from
};

// One run of a menu: opened next to a control of the editor window, it grabs pointer and keyboard
// and handles events until an item is chosen (release over it, or Return) or the menu is dismissed
// (Escape, a click outside). Submenus open when the pointer rests on their entry or with Right;
// Left closes them. Clicks queued before the menu opened are the one that opened it; a release that
// follows no press in the menu ends that click and chooses only when it comes kReleaseGraceMs or more
// after the menu opened (press on the control, drag, release on an entry). While it
// runs, Expose of the editor window is still served; other events of the editor wait. UI thread.
class CX11PopupMenu
{
public:
    static constexpr int kRowHeight = 20;
    static constexpr int kSeparatorHeight = 8;
    static constexpr int kPadding = 4;
    static constexpr int kTitleIndent = 12;
    static constexpr unsigned kReleaseGraceMs = 300;

    struct Choice
    {
        const CX11MenuModel* menu = nullptr;   // null: nothing chosen
        int index = -1;
    };

    // The menu's rows: each entry's rectangle inside the menu window, and the window's size.
    struct Layout
    {
        std::vector<CRect> rows;
        int width = 0;
        int height = 0;
    };
    static Layout layout(const CX11MenuModel& model, int minimumWidth, double (*measure)(const std::string&));
    static bool isSelectable(const CX11MenuModel::Entry& entry);
    // The title with the number prefix of mode 2 ("%1d "), 3 ("%02d ") or 4 ("%03d ") for index + 1;
    // any other mode gives the title alone.
    static std::string prefixedTitle(long mode, int index, const std::string& title);
    // "Ctrl+Shift+S" and the like, Linux names for the modifier bits.
    static std::string keyLabel(const std::string& keyText, long keyModifiers);

    CX11PopupMenu();
    ~CX11PopupMenu();
    CX11PopupMenu(const CX11PopupMenu&) = delete;
    CX11PopupMenu& operator=(const CX11PopupMenu&) = delete;

    // anchor: the control's rectangle in editor-window pixels. popUpStyle: the current entry is
    // placed over the control, else the menu opens below it. currentIndex is highlighted first.
    Choice run(CX11Window& window, const CX11MenuModel& model, const CRect& anchor, bool popUpStyle,
               int currentIndex);

    // The menu windows open now, outermost first (for tests).
    std::vector<unsigned long> openWindows() const;

private:
    struct Level;
    void openLevel(const CX11MenuModel& model, int screenX, int screenY, int minimumWidth, int highlighted);
    void closeLevelsFrom(size_t level);
    void drawLevel(Level& level);
    bool findRow(int rootX, int rootY, size_t& level, int& row) const;
    void moveHighlight(int step);

    CX11Window* mWindow = nullptr;
    std::vector<std::unique_ptr<Level>> mLevels;
};

}   // namespace X11
}   // namespace Meruv
