// Lookup of a text in a list of texts.
#pragma once

namespace Core {

// The index of the first of the count entries equal to text (exact, case-sensitive bytes); -1 when
// none is, when count <= 0, or when text or list is null. Null entries never match. Any thread.
int getIndexOfStringListItem(const char* text, const char** list, int count);

}   // namespace Core
