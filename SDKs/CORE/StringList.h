// qAudio::StringList, a growable array of texts.
#pragma once

#include "qAudioString.h"

#include <vector>

namespace qAudio {

class StringList
{
public:
    void add(const String& text) { mItems.push_back(text); }
    // A copy of the text, taken as it stands (never as a format); null adds an empty string.
    void add(const char* text) { mItems.push_back(String(std::string(text ? text : ""))); }
    int count() const { return static_cast<int>(mItems.size()); }
    String& operator[](int index) { return mItems[static_cast<size_t>(index)]; }
    const String& operator[](int index) const { return mItems[static_cast<size_t>(index)]; }
    void clear() { mItems.clear(); }

private:
    std::vector<String> mItems;
};

}   // namespace qAudio
