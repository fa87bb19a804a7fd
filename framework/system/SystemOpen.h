// Handing web addresses and folders to the user's browser or file manager.
#pragma once

namespace Core::System {

// Opens an http or https address in the user's browser. Any other text (another scheme, no
// host, spaces or control characters) is no valid address and nothing happens. Main thread.
void showURL(const char* url);

}   // namespace Core::System

// Opens a folder in the file manager, or an http or https address in the browser, through the
// desktop's opener started with the target as its single argument (no shell), detached so that
// the call returns at once. A target that is no web address is taken as a
// path and passed absolute (a relative one is made absolute from the working folder), so no
// target reads as an option of the opener. Answers 0. Main thread.
int runProcess(const char* target);
