// Value texts of a parameter: rendering a value by unit type and parsing typed text.
#include "ParameterProperty.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Tarsis {

namespace {

// Note names as shown (naturals padded to two characters) and as typed.
const char* const kShownNoteNames[12] = {"C ", "C#", "D ", "D#", "E ", "F ",
                                         "F#", "G ", "G#", "A ", "A#", "B "};
// The position in the table is the number of semitones above C, so parseNoteName uses the matching
// index directly. These names have no padding because it strips spaces before comparing.
const char* const kTypedNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// Truncation toward zero that saturates instead of overflowing for values no range should hold.
int truncateToInt(double value)
{
    // NaN is the only value unequal to itself. It would pass both range tests below and reach the
    // int conversion, which is undefined for it.
    if (!(value == value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

// The number a text starts with, as the C library reads it; 0 when it starts with none.
double leadingNumber(const char* text)
{
    // No end pointer is requested, so text after the number is ignored: "12.5 ms" gives 12.5.
    return std::strtod(text, nullptr);
}

bool equalsIgnoringCase(const std::string& a, const char* b)
{
    const size_t length = std::strlen(b);
    // Equal lengths are what keep a[i] in range in the loop below.
    if (a.size() != length)
        return false;
    // toupper is defined only for unsigned char values and EOF, so bytes above 127 need the casts.
    for (size_t i = 0; i < length; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Splits the text into a letter, an optional sharp and an octave number, reversing the
// kUnitNoteName rendering.
double parseNoteName(const char* text)
{
    // A note takes at least a letter and an octave digit, so a single character is read as a plain
    // number: "7" gives 7.
    if (std::strlen(text) < 2)
        return leadingNumber(text);
    // Dropping the spaces lets the padded form "C 3" parse like "C3".
    std::string compact;
    for (const char* at = text; *at; ++at)
        if (*at != ' ')
            compact.push_back(*at);
    std::string note = compact.substr(0, 1);
    size_t octaveAt = note.size();
    // octaveAt ends up where the octave number starts: 1 in "C3", 2 in "C#3".
    if (compact.size() > 1 && compact[1] == '#') {
        note.push_back('#');
        ++octaveAt;
    }
    const double octave =
        double(std::strtol(compact.c_str() + std::min(octaveAt, compact.size()), nullptr, 10));
    // A name that matches no table entry keeps index 0 and so counts as C.
    int index = 0;
    for (int i = 0; i < 12; ++i)
        if (equalsIgnoringCase(note, kTypedNoteNames[i]))
            index = i;
    // Octave numbers start at -2, hence the added 2: "C#3" gives (3 + 2) * 12 + 1 = 61, plus 0.02.
    // The surplus keeps a later truncation from dropping to the note below.
    return (octave + 2.0) * 12.0 + index + 0.02;
}

}   // namespace

// Writes the optional name, the value and the optional unit, in that order. Custom renderers are
// tried in a fixed order, and the first one set replaces the built-in formatting. It returns
// before the unit step at the end, so it is told through withUnit to add the unit itself. out must
// hold kTextBufferSize bytes, since no size is passed.
void ParameterProperty::getStringFromValue(float value, char* out, long flags)
{
    if (!out)
        return;
    // Terminated up front, so out is a valid string even if a renderer writes nothing.
    out[0] = '\0';
    size_t used = 0;
    if (flags & kRenderWithName)
        used = size_t(std::snprintf(out, kTextBufferSize, "%s: ", mLongName.get()));
    // The value text goes behind the name prefix: "Gain: " moves the start by 6.
    char* at = out + used;
    const bool withUnit = (flags & kRenderWithUnit) != 0;

    if (mValueRenderer) {
        mValueRenderer(value, at, withUnit);
        return;
    }
    if (mValueRendererWithData) {
        mValueRendererWithData(this, at, withUnit, mDataPointer, value);
        return;
    }
    if (mValueRendererObject) {
        mValueRendererObject->renderValue(at, withUnit, mValue);
        return;
    }

    const bool coarse = (flags & kRenderCoarse) != 0;
    const size_t room = kTextBufferSize - used;
    const float v = value;
    const float lo = mMinimum;
    const float hi = mMaximum;
    switch (mUnitType) {
    case kUnitPercent:
        if (v >= 0.0f) {
            // Scaled to the range end: 0.5 with a maximum of 2 shows "25.00". The plus sign
            // appears only when the range reaches below zero.
            const float q = v / hi * 100.0f;
            if (lo < 0.0f)
                std::snprintf(at, room, coarse ? "+%.0f" : "+%.2f", q);
            else
                std::snprintf(at, room, coarse ? "%.0f" : "%.2f", q);
        } else {
            // With v and lo both negative the quotient is positive, so the format supplies the
            // minus: -0.5 with a minimum of -2 shows "-25.00".
            std::snprintf(at, room, coarse ? "-%.0f" : "-%.2f", v / lo * 100.0f);
        }
        break;
    case kUnitGainDb: {
        // A gain of 2 shows "+6.02". A gain of 0 makes log10 minus infinity, which the -99 dB
        // limit below turns into "-oo".
        const float d = float(20.0 * std::log10(double(v)));
        if (d >= 0.0f)
            std::snprintf(at, room, coarse ? "+%2.0f" : "+%2.2f", d);
        else if (d < -99.0f)
            std::snprintf(at, room, "-oo");
        else
            std::snprintf(at, room, coarse ? "%2.0f" : "%2.2f", d);
        break;
    }
    case kUnitSignedPercent:
        if (v > 0.0f) {
            std::snprintf(at, room, coarse ? "+%2.0f%%" : "+%2.2f%%", v / hi * 100.0f);
        } else {
            // A minimum of 0 would divide by zero. The factor -100 restores the sign: -0.5 with a
            // minimum of -1 shows "-50.00%".
            const float q = lo == 0.0f ? 0.0f : v / lo * -100.0f;
            std::snprintf(at, room, coarse ? "%.0f%%" : "%2.2f%%", q);
        }
        break;
    case kUnitSemitones:
        if (v > 0.0f) {
            const float semitones = std::floor(v);
            std::snprintf(at, room, "+%i +%i cent", truncateToInt(semitones),
                          truncateToInt((v - semitones) * 100.0f));
        } else {
            // Rounding up keeps both parts on the same side of zero: -1.25 shows "-1 -25 cent",
            // where floor would give -2 and +75.
            const float semitones = std::ceil(v);
            std::snprintf(at, room, "%i %i cent", truncateToInt(semitones),
                          truncateToInt((v - semitones) * 100.0f));
        }
        break;
    case kUnitOnOff:
        std::snprintf(at, room, "%s", v >= 0.5f ? "On" : "Off");
        break;
    case kUnitPan:
        // Both sides are scaled by the maximum: with a maximum of 1, -0.3 shows "Left 30".
        if (v > 0.0f)
            std::snprintf(at, room, "Right %2.0f", v / hi * 100.0f);
        else if (v == 0.0f)
            std::snprintf(at, room, "Center");
        else
            std::snprintf(at, room, "Left %2.0f", v / hi * -100.0f);
        break;
    case kUnitNoteName: {
        // The 0.02 lifts a value just short of a whole note, such as 59.99, to 60 before
        // truncation.
        const int note = truncateToInt(v + 0.02f);
        // Floor division, so a negative note number names a note of the octave below.
        const int name = ((note % 12) + 12) % 12;
        // Note 60 is in octave 5 - 2 = 3 and shows "C 3". For note -1 the floor gives octave -3,
        // where integer division would give -2.
        const int octave = truncateToInt(std::floor(double(note) / 12.0)) - 2;
        std::snprintf(at, room, "%s%i", kShownNoteNames[name], octave);
        break;
    }
    case kUnitInteger:
        // The nudge points away from zero on either side, so 2.99 shows 3 and -2.99 shows -3.
        std::snprintf(at, room, "%i", truncateToInt(v >= 0.0f ? v + 0.02f : v - 0.02f));
        break;
    case kUnitRatio:
        // 4 shows " 1 : 4.00"; from 10 upwards the ratio is shown as infinite.
        if (v < 10.0f)
            std::snprintf(at, room, " 1 : %.2f", v);
        else
            std::snprintf(at, room, " 1 : inf");
        break;
    default:
        std::snprintf(at, room, coarse ? "%.0f" : "%.1f", v);
        break;
    }

    if (withUnit) {
        // Measured from out, not at, so the remaining room accounts for the name prefix too.
        const size_t length = std::strlen(out);
        std::snprintf(out + length, kTextBufferSize - length, "%s", mUnitText.get());
    }
}

void ParameterProperty::getStringFromValue(double plain, Core::IString* out)
{
    if (!out)
        return;
    char text[kTextBufferSize];
    // Flags of 0 mean no name, no unit and the full number of decimals.
    getStringFromValue(float(plain), text, 0);
    out->set(text);
}

// Turns typed text into a plain value by unit type, without limiting it to the range. For
// kUnitText it also writes the data area. text must not be null.
float ParameterProperty::parseText(const char* text)
{
    switch (mUnitType) {
    case kUnitPercent:
    case kUnitPan:
        return float(leadingNumber(text) / 100.0);
    case kUnitGainDb:
        // 0.05 is 1/20, which undoes the 20 * log10 of the rendering: "6" gives about 1.995.
        return std::pow(10.0f, float(leadingNumber(text)) * 0.05f);
    case kUnitText:
        if (mDataPointer && mDataCapacity > 0) {
            // Bounded by the owner's area: a typed text longer than it is cut, never written past it.
            const size_t capacity = size_t(mDataCapacity);
            // One byte is kept for the terminator: an area of 8 takes at most 7 characters.
            const size_t length = strnlen(text, capacity - 1);
            auto* area = static_cast<char*>(mDataPointer);
            // memmove stays correct even when text overlaps the area.
            std::memmove(area, text, length);
            area[length] = '\0';
        }
        return 0.0f;
    case kUnitNoteName:
        return float(parseNoteName(text));
    case kUnitRatio: {
        // Handles the rendered form, so " 1 : 4.00" gives 4. "-inf" is tested before "inf" because
        // it contains it.
        if (const char* after = std::strstr(text, ": ")) {
            after += 2;
            if (std::strstr(after, "-inf"))
                return mMinimum;
            if (std::strstr(after, "inf"))
                return mMaximum;
            return float(leadingNumber(after));
        }
        // Accepts the form without a space: "1:4" gives 4. Text with no colon is read as the
        // number itself.
        if (const char* colon = std::strchr(text, ':'))
            return float(leadingNumber(colon + 1));
        return float(leadingNumber(text));
    }
    default:
        return float(leadingNumber(text));
    }
}

void ParameterProperty::setValue(const char* text)
{
    // Checked here because parseText reads the text unconditionally.
    if (!text)
        return;
    setValue(parseText(text));
}

}   // namespace Tarsis
