// The shared bitmaps an editor takes when it is made and gives back when it goes, and the numeric
// ID of an editor's own view setting.
#pragma once

#include "CFXGenericEditor.h"

#include <cstdint>

namespace EditorImages {

// A process-wide bitmap of the bundle's archive and the name it is loaded by.
struct Image
{
    Meruv::CBitmap** global;
    const char* name;
};

// Main thread, in the editor's constructor: a reference to each image (loaded by the first editor).
template <size_t N> void take(const Image (&images)[N])
{
    Meruv::CFXGenericEditor::openResources();
    for (const Image& image : images)
        Meruv::CFXGenericEditor::takeGlobalBitmap(image.global, image.name);
    Meruv::CFXGenericEditor::closeResources();
}

// Main thread, in the editor's destructor: each reference back (the last one frees the image).
template <size_t N> void release(const Image (&images)[N])
{
    for (const Image& image : images)
        Meruv::CFXGenericEditor::releaseGlobalBitmap(image.global);
}

// Four characters as one number in reading order ('ZOOM').
constexpr int32_t fourCharacterId(const char (&code)[5])
{
    return int32_t(uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
                   uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3])));
}

}   // namespace EditorImages
