// String values of the preference stores.
#include "PreferenceStrings.h"

#include "PlatformStrings.h"

#include <cstring>

namespace Tarsis::Preferences {

// Builds a preference store's domain name and moves single strings in and out of the store. Keys
// and stored values are checked as UTF-8 before the store sees them. A read puts the default in
// the caller's buffer before any lookup, so a failed read still leaves a terminated string.
std::string makeDomainName(const char* company, const char* product)
{
    return std::string("com.") + (company ? company : "") + ".plugins." + (product ? product : "");
}

bool storeString(MacOS::CPreferenceDomain& domain, const char* key, const char* value)
{
    if (!MacOS::isValidUTF8(key) || !MacOS::isValidUTF8(value))
        return false;
    return domain.setValue(key, value);
}

bool readString(const MacOS::CPreferenceDomain& domain, const char* key, char* out, const char* defaultValue)
{
    const char* fallback = defaultValue ? defaultValue : "";
    // strnlen stops at 259, so a longer default is cut and its NUL still lands inside the 260-byte
    // buffer.
    const size_t fallbackLength = strnlen(fallback, kValueCapacity - 1);
    std::memcpy(out, fallback, fallbackLength);
    out[fallbackLength] = '\0';
    if (!MacOS::isValidUTF8(key))
        return false;
    std::string value;
    if (!domain.copyValue(key, value) || value.size() + 1 > size_t(kValueCapacity) ||
        value.find('\0') != std::string::npos)
        return false;
    std::memcpy(out, value.c_str(), value.size() + 1);
    return true;
}

}   // namespace Tarsis::Preferences
