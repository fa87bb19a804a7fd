// Modal message boxes drawn by the toolkit in a window of their own, behind the dialog seam.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "CRect.h"
#include "IDialogPresenter.h"

namespace Meruv {
namespace X11 {

// runAlert opens its own connection to the X server, shows a dialog window centred on the screen
// (a dialog transient for the host window of the editor opened last, so it stays above it)
// and runs a nested event loop until a button is pressed: a click on a button, Return for the
// default (first) button, Escape for a button titled "Cancel", space for the button with the
// keyboard focus (Tab, Left and Right move it). Closing the window answers "Cancel" when there is
// one, else the default button. Without a display it behaves like the headless presenter (the alert
// goes to standard error, the default button is answered). Called on the UI thread; blocks it.
class CX11MessageBox : public MacOS::IDialogPresenter
{
public:
    // Where things go in the dialog: the texts broken into lines, the buttons' rectangles (in the
    // order of request.buttons: the first, the default, is the rightmost) and the window size.
    struct Layout
    {
        int width = 0;
        int height = 0;
        std::vector<std::string> messageLines;
        std::vector<std::string> informativeLines;
        std::vector<std::string> buttonTitles;   // "OK" when the request has none
        std::vector<CRect> buttons;
    };
    using Measure = std::function<double(const std::string& text, bool bold)>;

    static constexpr int kWidth = 440;
    static constexpr int kPadding = 18;
    static constexpr int kButtonHeight = 26;
    static constexpr int kLineHeight = 17;

    static Layout layout(const MacOS::AlertRequest& request, const Measure& measure);
    // Breaks text into lines no wider than width (at spaces; a word longer than a line stands alone;
    // '\n' always breaks).
    static std::vector<std::string> wrap(const std::string& text, double width,
                                         const std::function<double(const std::string&)>& measure);

    int runAlert(const MacOS::AlertRequest& request) override;

    // Where the last dialog is shown (an X11 window id; 0 before the first); tests read it from
    // another thread while runAlert waits.
    unsigned long lastWindow() const { return mLastWindow.load(); }

private:
    std::atomic<unsigned long> mLastWindow{0};
};

}   // namespace X11
}   // namespace Meruv
