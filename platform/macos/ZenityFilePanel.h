// File panels on the Linux desktop: zenity's file chooser run as a child process.
#pragma once

#include "IDialogPresenter.h"

#include <string>
#include <vector>

namespace MacOS {

// The argument vector that shows request with the chooser program (argv[0] = program). Every text
// travels as one argument of its own; nothing is read by a shell.
//   save panel:   --file-selection --save [--filename=FOLDER/NAME] [--file-filter=*.EXT ...]
//   open panel:   --file-selection [--multiple --separator=<newline>] [--filename=FOLDER/] [filter]
//   folders:      --file-selection --directory [--filename=FOLDER/]
// plus --title=TITLE when the request has a title. Without allowed extensions, or with "*" among
// them, no filter is given and every file can be chosen. Overwrite questions are left to the
// callers, which ask about the path they finally write (with the extension they append).
std::vector<std::string> zenityFilePanelArguments(const FilePanelRequest& request,
                                                  const std::string& program);

// The chosen paths from the chooser's standard output: one per line, empty lines dropped.
std::vector<std::string> parseZenityFilePanelOutput(const std::string& output);

// Runs the chooser modally (the calling thread waits until it exits) and reads its answer: exit
// code 0 confirms, 1 cancels. When the program cannot be started, or it fails in another way, an
// alert goes through presenter's runAlert and the answer is "cancelled". Main thread.
FilePanelResult runZenityFilePanel(const FilePanelRequest& request, IDialogPresenter& presenter);

// Tests point this at a program of their own (looked up in PATH when it has no "/"); null
// restores zenity. Main thread.
void setFilePanelProgram(const char* program);

}   // namespace MacOS
