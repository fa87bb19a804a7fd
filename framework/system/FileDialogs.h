// Questions asked before a file is deleted or overwritten.
#pragma once

namespace Meruv {
class CFrame;
}

// Capacity of the buffer the question is built in; a longer text is cut.
constexpr int kFileDialogTextCapacity = 1279;

// "Do you really want to delete "<name>" ?" (with the whole path below it when showPath),
// titled "Warning!", as an Ok/Cancel question; true when Ok was chosen. The frame is the
// editor's; the box is modal for the whole application. Host main thread.
bool askForDelete(const char* path, bool showPath, Meruv::CFrame* frame);

// True at once when no file exists at path; otherwise asks whether to overwrite it, titled
// "Preset Exists", as an Ok/Cancel question; true when Ok was chosen. Host main thread.
bool askForOverwrite(const char* path, bool showPath, Meruv::CFrame* frame);
