// A per-user preference store of a product family, as the update service uses it.
#pragma once

#include "CPreferenceDomain.h"

namespace Core {

// The same store as COSPreferences, except that setString stores an empty value too.
// Host main thread (or the one worker thread that owns the handler).
class CRegistryHandler
{
public:
    CRegistryHandler(const char* company, const char* product);
    ~CRegistryHandler();

    CRegistryHandler(const CRegistryHandler&) = delete;
    CRegistryHandler& operator=(const CRegistryHandler&) = delete;

    // Stores value (also an empty one) under key; false for a key or value that is null or not
    // UTF-8, or when the store cannot be written.
    bool setString(const char* key, const char* value);
    // As COSPreferences::getString: out holds 260 bytes.
    bool getString(const char* key, char* out, const char* defaultValue);

    const std::string& getDomain() const { return mDomain.getDomain(); }

private:
    MacOS::CPreferenceDomain mDomain;
};

}   // namespace Core
