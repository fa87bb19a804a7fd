// The bundle's per-user preference store.
#include "COSPreferences.h"

#include "PreferenceStrings.h"

// Binds the shared string helpers to one preference domain, whose name is built once from company
// and product. Reads and writes pass through to that domain, and destruction synchronises it.
COSPreferences::COSPreferences(const char* company, const char* product)
    : mDomain(Tarsis::Preferences::makeDomainName(company, product))
{}

COSPreferences::~COSPreferences()
{
    mDomain.synchronize();
}

bool COSPreferences::setString(const char* key, const char* value)
{
    // Refused before the domain is touched, so a value stored earlier survives.
    if (!value || value[0] == '\0')
        return false;
    return Tarsis::Preferences::storeString(mDomain, key, value);
}

bool COSPreferences::getString(const char* key, char* out, const char* defaultValue)
{
    return Tarsis::Preferences::readString(mDomain, key, out, defaultValue);
}
