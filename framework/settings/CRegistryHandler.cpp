// A per-user preference store of a product family.
#include "CRegistryHandler.h"

#include "PreferenceStrings.h"

namespace Core {

// Forwards string reads and writes to one preference domain, named at construction from company
// and product and synchronised at destruction.
CRegistryHandler::CRegistryHandler(const char* company, const char* product)
    : mDomain(Tarsis::Preferences::makeDomainName(company, product))
{}

CRegistryHandler::~CRegistryHandler()
{
    mDomain.synchronize();
}

bool CRegistryHandler::setString(const char* key, const char* value)
{
    // An empty value is passed on without a check, so it can replace an earlier text.
    return Tarsis::Preferences::storeString(mDomain, key, value);
}

bool CRegistryHandler::getString(const char* key, char* out, const char* defaultValue)
{
    return Tarsis::Preferences::readString(mDomain, key, out, defaultValue);
}

}   // namespace Core
