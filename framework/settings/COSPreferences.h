// The bundle's per-user preference store for one product family.
#pragma once

#include "CPreferenceDomain.h"

// Keeps string values in the domain "com.<company>.plugins.<product>", which every bundle of
// the family shares. Each write reaches the disk at once, so another bundle sees it on its
// next read. Host main thread.
class COSPreferences
{
public:
    COSPreferences(const char* company, const char* product);
    // Synchronises the domain.
    ~COSPreferences();

    COSPreferences(const COSPreferences&) = delete;
    COSPreferences& operator=(const COSPreferences&) = delete;

    // Stores value under key; false for an empty value (nothing stored), for a key or value
    // that is null or not UTF-8, or when the store cannot be written.
    bool setString(const char* key, const char* value);
    // out (260 bytes) receives defaultValue ("" when null), then the stored string when one
    // under key fits in 260 bytes: true. Otherwise false, out keeping the default.
    bool getString(const char* key, char* out, const char* defaultValue);

    const std::string& getDomain() const { return mDomain.getDomain(); }

private:
    MacOS::CPreferenceDomain mDomain;
};
