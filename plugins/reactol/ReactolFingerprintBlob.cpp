// Writing and reading the settings blob of one fingerprint.
#include "ReactolFingerprintBlob.h"

#include "CSettingStore.h"
#include "ReactolFingerprint.h"

#include <cstring>

namespace Reactol {

// Turns one fingerprint's magnitudes into a settings blob and back, with CSettingStore doing the
// encoding. Packing adds four named entries and copies the finished bytes out. Reading checks in
// steps: first the ID and version, which decide whether the blob is ours at all, then the FFT size
// and data length, which decide whether its magnitudes can be used. The caller's array is written
// only after the last check.
const char fingerprint_id[] = "Reactol Fingerprint";

namespace {

constexpr int kVersion = 1;
// Readers take the first 16384 magnitudes: the top bin's value may be missing.
constexpr long kReadMagnitudes = kFFTSize;

}   // namespace

bool packFingerprintBlob(const float* magnitudes, std::vector<char>& out)
{
    out.clear();
    CSettingStore store;
    store.addString("ID", fingerprint_id);
    store.addInt32("VERSION", kVersion);
    store.addInt32("FFT_SIZE", kFFTSize);
    store.addData("ORIGINAL_MAGNITUDES", magnitudes, static_cast<long>(sizeof(float) * kMagnitudeCount));
    // Fewer than four entries means the store did not take one of them, so nothing is handed out.
    if (store.getEntryCount() != 4) {
        return false;
    }
    char* blob = nullptr;
    long length = 0;
    store.getSettings(&blob, length);
    if (!blob || length <= 0) {
        return false;
    }
    out.assign(blob, blob + length);
    return true;
}

BlobContent readFingerprintBlob(const void* data, long length, float* magnitudes)
{
    if (!data || length <= 0) {
        return BlobContent::kForeign;
    }
    // A copy gives the store a writable buffer and leaves the caller's const data untouched.
    std::vector<char> bytes(static_cast<const char*>(data), static_cast<const char*>(data) + length);
    CSettingStore store;
    store.setSettings(bytes.data(), length);
    const char* id = store.getString("ID");
    // The null test has to come before strcmp, and checkSetting() tells an absent version from a
    // stored number.
    if (!id || std::strcmp(id, fingerprint_id) != 0 || !store.checkSetting("VERSION") ||
        store.getInt32("VERSION") != kVersion) {
        return BlobContent::kForeign;
    }
    void* stored = nullptr;
    long storedLength = 0;
    store.getData("ORIGINAL_MAGNITUDES", &stored, storedLength);
    // 16384 floats need 65536 bytes, one float less than the 65540 that packFingerprintBlob()
    // writes. Longer data passes, and the excess is ignored.
    if (store.getInt32("FFT_SIZE") != kFFTSize || !stored ||
        storedLength < static_cast<long>(sizeof(float)) * kReadMagnitudes) {
        return BlobContent::kWithoutMagnitudes;
    }
    std::memcpy(magnitudes, stored, sizeof(float) * kReadMagnitudes);
    sanitizeLevels(magnitudes, kReadMagnitudes);
    return BlobContent::kMagnitudes;
}

}   // namespace Reactol
