// Exact lookup of a text in a list of texts.
#include "CoreStringListHelpers.h"

#include <cstring>

namespace Core {

int getIndexOfStringListItem(const char* text, const char** list, int count)
{
    if (!text || !list) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        if (list[i] && std::strcmp(list[i], text) == 0) {
            return i;
        }
    }
    return -1;
}

}   // namespace Core
