// CInsertFX::CInserFXPPIDConverter: stored parameter IDs of older versions to current ones.
#include "CInsertFX.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

CInsertFX::CInserFXPPIDConverter::CInserFXPPIDConverter(int firstSlot, int secondSlot, bool presetLoading)
    : mSecondSlot(secondSlot), mFirstSlot(firstSlot), mPresetLoading(presetLoading)
{
    mResult[0] = '\0';
}

// The result points either at storedID itself or at mResult, which the next call overwrites, so
// use it before converting again. With slots 2 and 3, "#FX#kPad1FX0_Gain" becomes
// "#FX#kPad3FX3_Gain". A "#" ID without a second "FX" gives an empty string.
const char* CInsertFX::CInserFXPPIDConverter::convertID(const char* storedID)
{
    mResult[0] = '\0';
    if (!storedID) {
        return mResult;
    }
    // The shell's own parameters keep their values across a preset.
    if (mPresetLoading && storedID[0] == '_') {
        return mResult;
    }
    if (storedID[0] != '#') {
        return storedID;
    }

    // Stored IDs hold at most 51 characters; anything longer is cut, which still fits below.
    char id[128];
    std::snprintf(id, sizeof(id), "%s", storedID);
    if (std::strncmp(id, "#FX#kPad%i", 10) == 0) {
        // An unnumbered template: every "%i" stands for slot 0.
        char* at;
        while ((at = std::strstr(id, "%i")) != nullptr) {
            *at = '0';
            // Two characters became one, so the tail moves left by one place; the + 1 carries the
            // terminator along.
            std::memmove(at + 1, at + 2, std::strlen(at + 2) + 1);
        }
    }

    std::snprintf(mResult, sizeof(mResult), "#FX#kPad%d", mFirstSlot + 1);
    // The search starts behind the leading "#FX", which would otherwise be the first match.
    const char* fx = std::strlen(id) > 3 ? std::strstr(id + 3, "FX") : nullptr;
    if (!fx) {
        mResult[0] = '\0';
        return mResult;
    }
    const long number = std::strtol(fx + 2, nullptr, 10);
    // The old slot number is skipped as one character below 10 and as two from 10 up. The min
    // below keeps rest on the terminator when the ID ends right after "FX".
    const size_t digits = number < 10 ? 1 : 2;
    const char* rest = fx + 2;
    rest += std::min(digits, std::strlen(rest));
    const size_t used = std::strlen(mResult);
    std::snprintf(mResult + used, sizeof(mResult) - used, "FX%d%s", mSecondSlot, rest);
    return mResult;
}

const char* CInsertFX::CInserFXPPIDConverter::withoutSlotPrefix(const char* converted)
{
    // The length of "#FX#kPad1FX0", so "#FX#kPad1FX0Gain" yields "Gain".
    constexpr size_t kPrefixLength = 12;
    if (converted == nullptr || converted[0] != '#') {
        return converted;
    }
    return std::strlen(converted) >= kPrefixLength ? converted + kPrefixLength : "";
}

const char* CInsertFX::CInserFXPPIDConverter::afterFirstUnderscore(const char* converted)
{
    if (converted != nullptr && converted[0] == '#') {
        if (const char* underscore = std::strchr(converted, '_')) {
            return underscore + 1;
        }
    }
    return converted;
}
