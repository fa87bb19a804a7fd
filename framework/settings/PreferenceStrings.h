// The string reads and writes that both preference-store classes share.
#pragma once

#include "CPreferenceDomain.h"

namespace Tarsis::Preferences {

// Capacity of the caller's buffer that getString fills, with its NUL.
constexpr int kValueCapacity = 260;

// "com.<company>.plugins.<product>"; null texts read as empty.
std::string makeDomainName(const char* company, const char* product);

// Stores value as a string under key and writes it through. False when key or value is null
// or no valid UTF-8 (it could not become a platform string), or the store cannot be written.
bool storeString(MacOS::CPreferenceDomain& domain, const char* key, const char* value);

// out (kValueCapacity bytes) first receives defaultValue ("" when null; cut to fit); then the
// stored string when there is one under key that fits out with its NUL: true. Otherwise false
// and out keeps the default.
bool readString(const MacOS::CPreferenceDomain& domain, const char* key, char* out, const char* defaultValue);

}   // namespace Tarsis::Preferences
