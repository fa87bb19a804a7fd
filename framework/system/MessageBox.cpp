// Modal message boxes through the platform's dialog presenter.
#include "MessageBox.h"

#include "IDialogPresenter.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Turns a type, a title and a text into an alert request, and the index of the chosen button into
// 0 or 1. Each printf-style function opens its va_list, passes it to showFormatted and closes it
// before returning. showFormatted builds the text in a fixed buffer and hands it to the global
// ShowMessageBox, which runs the alert.
int showFormatted(int type, const char* title, const char* format, va_list arguments)
{
    // Zero-filled, so a null format shows an empty text.
    char text[kMessageBoxTextCapacity] = {};
    if (format)
        std::vsnprintf(text, sizeof text, format, arguments);
    return ShowMessageBox(type, title, text);
}

}   // namespace

// The answer is the index of the button in the order listed: "Yes" and "Ok" stand second, so only
// index 1 answers 1. Swapping the buttons would swap the answers.
int ShowMessageBox(int type, const char* title, const char* text)
{
    MacOS::AlertRequest request;
    request.message = title ? title : "";
    request.informativeText = text ? text : "";
    switch (type) {
    case kMessageBoxNoYes:
        request.buttons = {"No", "Yes"};
        request.style = MacOS::AlertStyle::kInformational;
        return MacOS::dialogPresenter().runAlert(request) == 1 ? 1 : 0;
    case kMessageBoxCancelOk:
        request.buttons = {"Cancel", "Ok"};
        request.style = MacOS::AlertStyle::kInformational;
        return MacOS::dialogPresenter().runAlert(request) == 1 ? 1 : 0;
    default:
        request.buttons = {"Ok"};
        request.style = MacOS::AlertStyle::kWarning;
        MacOS::dialogPresenter().runAlert(request);
        // With a single button there is nothing to tell apart, so the presenter's result is
        // ignored.
        return 1;
    }
}

int showMessageBox_OK_CANCEL(const char* title, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int answer = showFormatted(kMessageBoxCancelOk, title, format, arguments);
    va_end(arguments);
    return answer;
}

namespace Core::OsxSpecific {

int ShowMessageBox(int type, const char* title, const char* text)
{
    // The leading :: selects the global function; without it the name would find this function
    // itself and recurse without end.
    return ::ShowMessageBox(type, title, text);
}

}   // namespace Core::OsxSpecific

namespace Core::System {

int MessageBoxModal(void*, MessageBoxType type, const char* title, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int answer = showFormatted(type, title, format, arguments);
    va_end(arguments);
    return answer;
}

}   // namespace Core::System

namespace qAudio {

int MessageBoxModal(Meruv::CFrame*, MessageBoxType type, const char* title, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int answer = showFormatted(type, title, format, arguments);
    va_end(arguments);
    return answer;
}

}   // namespace qAudio
