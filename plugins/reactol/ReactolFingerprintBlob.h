// The stored form of one fingerprint: a settings blob that is a whole ".fingerprint" file, and each
// of the three fingerprint entries of the effect chunk.
#pragma once

#include <vector>

namespace Reactol {

// The blob's "ID" text. Entry names, this text, the version and the FFT size are what saved
// projects and fingerprint files hold; they never change.
extern const char fingerprint_id[];

// What a blob turned out to hold.
enum class BlobContent
{
    kForeign,             // not a settings blob, or another "ID" or "VERSION"
    kWithoutMagnitudes,   // ours, but another "FFT_SIZE" or no whole magnitudes: counts as loaded
    kMagnitudes           // ours with the 16384 magnitudes a reader takes
};

// Packs "ID", "VERSION" 1, "FFT_SIZE" 16384 and "ORIGINAL_MAGNITUDES" (the 16385 floats of
// magnitudes) into out; false, with out empty, when the blob cannot be made. Main thread.
bool packFingerprintBlob(const float* magnitudes, std::vector<char>& out);

// Reads a blob of length bytes (never past them). With kMagnitudes the first 16384 stored
// magnitudes go into magnitudes (16384 floats), non-finite ones as the floor; otherwise magnitudes
// is left as it was. Main thread.
BlobContent readFingerprintBlob(const void* data, long length, float* magnitudes);

}   // namespace Reactol
