// Content folders of the effects.
#include "ContentLocation.h"

#include "OSPath.h"
#include "PreferenceStrings.h"

#include <algorithm>
#include <cstring>
#include <string>

COSPreferences gRegistryHandler("OSTRANDER", "Quarvo Bexel 2");

namespace {

std::string contentKey(const char* kind)
{
    return std::string("ContentLocation_") + (kind ? kind : "");
}

}   // namespace

const char* getContentLocationRoot(const char* kind)
{
    // Large enough for any default path; stored values are at most 259 bytes.
    static char sRoot[2048];
    const std::string key = contentKey(kind);
    if (gRegistryHandler.getString(key.c_str(), sRoot, nullptr) && sRoot[0] != '\0')
        return sRoot;

    const std::string subPath = std::string("Ostrander/Quarvo Bexel2/") + (kind ? kind : "");
    getOSPath(sRoot, kOSPathLocalApplicationSupport, subPath.c_str(), sizeof sRoot);
    std::replace(sRoot, sRoot + std::strlen(sRoot), '\\', '/');
    gRegistryHandler.setString(key.c_str(), sRoot);   // refuses an empty folder
    return sRoot;
}

void setContentLocationRoot(const char* kind, const char* path)
{
    gRegistryHandler.setString(contentKey(kind).c_str(), path);
}
