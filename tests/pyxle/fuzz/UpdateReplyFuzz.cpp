// Fuzzes the reading of an update reply (or cache file): any bytes. Values end at their line, an
// installer address is accepted only on the update server, and the saved name stays a safe base
// name whatever the reply says.
#include "CResultParser.h"
#include "DownloadTarget.h"
#include "PyxleSettings.h"
#include "PyxleText.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool isSafeName(const std::string& name)
{
    if (name.empty() || name.size() > Pyxle::kMaxSavedNameLength || name[0] == '.' || name[0] == ' ') {
        return false;
    }
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr(".-_ ", c)) {
            return false;
        }
    }
    return true;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Pyxle::CResultParser parser(text.data(), int(text.size()));
    for (const char* key : {"PRODUCT_PAGE", "UPDATE", "URL"}) {
        const std::string value = parser.getValueForKey_string(key);
        if (value.size() > text.size() || value.find_first_of("\r\n") != std::string::npos) {
            std::abort();
        }
    }
    (void)parser.getValueForKey_bool("UPDATE");
    (void)Pyxle::read_ASCII_Number(text.c_str());

    Pyxle::ServerSettings server;
    server.host = "updates.example";
    const std::string url = parser.getValueForKey_string("URL");
    std::string host, path;
    int port = 0;
    if (Pyxle::splitUpdateURL(url, server, host, port, path)) {
        if (port != 443 || path.size() > 255 || path.find_first_of("\r\n") != std::string::npos) {
            std::abort();
        }
    }
    if (!isSafeName(Pyxle::safeFileNameFromPath(url))) {
        std::abort();
    }
    return 0;
}
