// The one seam through which the code shows modal dialogs to the user.
#pragma once

#include <string>
#include <vector>

namespace MacOS {

enum class AlertStyle
{
    kWarning,
    kInformational
};

// An application-modal alert: a message, an informative text below it and its buttons in the
// order they were added. The first button is the default (it answers the Return key).
struct AlertRequest
{
    std::string message;
    std::string informativeText;
    std::vector<std::string> buttons;
    AlertStyle style = AlertStyle::kWarning;
};

// Shows dialogs and waits for the user's answer. The headless presenter is installed when the
// bundle loads; a desktop backend (X11) or a test installs its own. Every call is made on the
// host's main thread and blocks it until the user has answered.
class IDialogPresenter
{
public:
    virtual ~IDialogPresenter() = default;

    // Answers the index of the chosen button in request.buttons.
    virtual int runAlert(const AlertRequest& request) = 0;
};

// Without a display: writes the alert to standard error and answers the default button
// (index 0), the safe choice of every alert the code shows.
class CHeadlessDialogPresenter : public IDialogPresenter
{
public:
    int runAlert(const AlertRequest& request) override;
};

// The presenter in use; never null (the headless one unless another is installed).
IDialogPresenter& dialogPresenter();
// Installs presenter (not owned; it must outlive its use) and answers the previous one; null
// installs the headless presenter again. Main thread.
IDialogPresenter* setDialogPresenter(IDialogPresenter* presenter);

}   // namespace MacOS
