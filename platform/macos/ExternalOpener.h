// Hands a web address or a folder to the desktop's default handler (xdg-open).
#pragma once

#include <string>

namespace MacOS {

// True when text is an http or https address with a host and no spaces or control characters.
bool isWebAddress(const char* text);

// Starts the opener (xdg-open unless a test set another program) with target as its single
// argument: an argument vector, no shell reads it. The opener runs detached (setsid --fork): the
// call returns at once, whatever the opener waits for, and leaves no child to reap. False when
// the opener cannot be found or started; what it does later is not reported. Main thread. The
// caller decides what target may be.
bool openWithDefaultHandler(const std::string& target);

// Tests point this at a program of their own (looked up in PATH when it has no "/"); null
// restores xdg-open. Main thread.
void setOpenerProgram(const char* program);

}   // namespace MacOS
