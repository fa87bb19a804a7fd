// One per-user preference domain, kept as a key/value file under $XDG_CONFIG_HOME.
#pragma once

#include <string>

namespace MacOS {

// The Linux form of a per-user preference domain ("any host"): the file
// <config home>/<domain>.prefs holds UTF-8 keys and string values. Every write goes to disk at
// once: under an exclusive lock on <domain>.prefs.lock the file is read, changed, written to a
// temporary file and renamed over the old one. So two bundles loaded into one host (each with
// its own copy of this code) can write at once without losing each other's values, and a
// reader always sees a whole file. Reads take the file as it stands. Main thread.
class CPreferenceDomain
{
public:
    // domain must be a plain file name: no "/", not empty, not starting with ".".
    explicit CPreferenceDomain(std::string domain);

    const std::string& getDomain() const { return mDomain; }
    bool isUsable() const;

    // Stores value under key. False (nothing stored) when the domain is not usable, key is
    // empty, or the file cannot be written.
    bool setValue(const std::string& key, const std::string& value);
    // True with the value stored under key; false when there is none or the file cannot be read.
    bool copyValue(const std::string& key, std::string& value) const;
    // Values are on disk after every setValue; kept for callers that synchronise.
    bool synchronize() const { return isUsable(); }

    // <config home>/<domain>.prefs; "" when there is no config home or the domain is not usable.
    std::string getFilePath() const;

private:
    std::string mDomain;
};

}   // namespace MacOS
