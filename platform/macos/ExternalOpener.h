// Hands a web address or a folder to the desktop's default handler (xdg-open).
#pragma once

#include <string>

namespace MacOS {

// True when text is an http or https address with a host and no spaces or control characters.
bool isWebAddress(const char* text);

// Starts the opener (xdg-open unless a test set another program) directly, with target as its
// single argument: no shell reads it. Waits until the opener has exited, which is when it has
// handed the target on. False when the opener cannot be started or reports a failure.
// Main thread. The caller decides what target may be.
bool openWithDefaultHandler(const std::string& target);

// Tests point this at a program of their own (looked up in PATH when it has no "/"); null
// restores xdg-open. Main thread.
void setOpenerProgram(const char* program);

}   // namespace MacOS
