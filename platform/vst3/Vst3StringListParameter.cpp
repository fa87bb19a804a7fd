// Named steps of a list parameter.
#include "Vst3StringListParameter.h"

#include <algorithm>
#include <cmath>

namespace Steinberg::Vst {

// Maps a normalised value onto a list of named entries. The step count starts at -1 and grows with
// each append, so it stays one below the number of entries. Both text conversions go through
// toPlain and toNormalized, which treat the plain value as the entry index.
StringListParameter::StringListParameter(const char* title, ParamID tag, const char* units, int32 flags,
                                         UnitID unitId, const char* shortTitle)
    : Parameter(title, tag, units, 0.0, -1, flags, unitId, shortTitle)
{}

void StringListParameter::appendString(const char* entry)
{
    mEntries.emplace_back(entry != nullptr ? entry : "");
    ++info.stepCount;
}

void StringListParameter::toString(ParamValue value, String128 string) const
{
    const auto index = static_cast<std::size_t>(toPlain(value));
    // An empty list gives index 0, which the size check turns into empty text.
    utf8ToString128(index < mEntries.size() ? mEntries[index].c_str() : "", string);
}

bool StringListParameter::fromString(const TChar* string, ParamValue& value) const
{
    const std::string text = utf16ToUtf8(string);
    // The match is exact, including case; with duplicate names the first entry wins.
    const auto found = std::find(mEntries.begin(), mEntries.end(), text);
    if (found == mEntries.end()) {
        return false;
    }
    value = toNormalized(static_cast<ParamValue>(found - mEntries.begin()));
    return true;
}

ParamValue StringListParameter::toPlain(ParamValue value) const
{
    // With no entry or just one there is a single position, and toNormalized would otherwise
    // divide by zero.
    if (info.stepCount <= 0) {
        return 0.0;
    }
    const ParamValue clamped = std::clamp(value, 0.0, 1.0);
    // Splits 0..1 into equal bands, one per entry. With three entries (stepCount 2), 0.5 gives
    // floor(1.5) = 1, while 1.0 gives 3 and needs the minimum to stay at 2.
    return std::min<ParamValue>(info.stepCount, std::floor(clamped * (info.stepCount + 1)));
}

ParamValue StringListParameter::toNormalized(ParamValue plainValue) const
{
    if (info.stepCount <= 0) {
        return 0.0;
    }
    // With three entries, index 1 becomes 0.5, which toPlain turns back into 1.
    return std::clamp(plainValue / info.stepCount, 0.0, 1.0);
}

}   // namespace Steinberg::Vst
