// Modal message boxes.
#pragma once

// Message-box types: the buttons shown, in the order added (the first is the default, which
// the Return key presses), and the answers.
typedef int MessageBoxType;
enum : int
{
    kMessageBoxOk = 0,        // "Ok", warning style: answers 1
    kMessageBoxNoYes = 1,     // "No", "Yes", informational: 1 for "Yes", 0 for "No"
    kMessageBoxCancelOk = 2   // "Cancel", "Ok", informational: 1 for "Ok", 0 for "Cancel"
};

// Capacity of the buffer a formatted message is built in (at most 255 characters are shown).
constexpr int kMessageBoxTextCapacity = 256;

namespace Meruv {
class CFrame;
}

// Shows an application-modal alert with title as its message and text as its informative
// text (both UTF-8; null reads as empty) and waits for the user's choice. Any other type is
// shown as type 0. Host main thread: it blocks until answered. Without a display the default
// button answers.
int ShowMessageBox(int type, const char* title, const char* text);

// Shows a message formatted like printf (cut to 255 characters) with ShowMessageBox of the type.
// The window is not used: the box is modal for the whole application.
int showMessageBox_OK_CANCEL(const char* title, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

namespace Core::OsxSpecific {
int ShowMessageBox(int type, const char* title, const char* text);
}   // namespace Core::OsxSpecific

namespace Core::System {
int MessageBoxModal(void* window, MessageBoxType type, const char* title, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
}   // namespace Core::System

namespace qAudio {
int MessageBoxModal(Meruv::CFrame* frame, MessageBoxType type, const char* title, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
}   // namespace qAudio
