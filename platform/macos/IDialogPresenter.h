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

// The three file panels: a save panel, an open panel for files, and an open panel for folders.
enum class FilePanelMode
{
    kSave,
    kOpen,
    kChooseFolder
};

// What a file panel is asked to show. Texts are UTF-8.
struct FilePanelRequest
{
    FilePanelMode mode = FilePanelMode::kOpen;
    std::string title;             // empty: the panel's own title
    std::string startFolder;       // empty: the panel chooses
    std::string defaultFileName;   // the save panel's proposed name; empty: none
    // Extensions without the dot that files must have to be listed; empty, or one of them "*",
    // lets every file be chosen. Folders are never filtered.
    std::vector<std::string> allowedExtensions;
    bool allowsMultipleSelection = false;   // the open panel for files only
};

// A confirmed panel hands back the chosen paths (full paths, UTF-8); a cancelled one none.
struct FilePanelResult
{
    bool confirmed = false;
    std::vector<std::string> paths;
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

    // Runs a modal file panel. The default runs the desktop's file chooser (zenity) as a child
    // process and waits for it; when that cannot be started it shows an alert through runAlert
    // and answers "cancelled".
    virtual FilePanelResult runFilePanel(const FilePanelRequest& request);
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
