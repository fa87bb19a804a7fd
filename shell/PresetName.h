// Preset names as they may become file names.
#pragma once

#include <cstddef>

// A preset name ends up as the base name of a ".fxPreset" file, so a name typed by the user or
// read from a host project or a preset file must be one path component: no "/", no "\", no
// control characters and no leading ".". Any thread; never allocates.

// True when name is non-empty and one harmless path component.
bool isSafePresetName(const char* name);

// Copies name into out (capacity bytes, always terminated, cut to fit at a character boundary),
// turning "/", "\" and control characters into "_" and dropping leading dots. A null name gives "".
void copySafePresetName(char* out, size_t capacity, const char* name);

// The length of the longest start of text that has at most maxBytes bytes and does not end inside
// a UTF-8 character (one already cut short at the end of text is left out too). Bytes that are no
// UTF-8 are taken as they are.
size_t utf8PrefixLength(const char* text, size_t maxBytes);

// Copies name into out as it stands, cut at a character boundary to fit capacity - 1 bytes and
// terminated; a null name gives "". out and name may be the same buffer.
void copyPresetName(char* out, size_t capacity, const char* name);
