// CFXReactol: the effect chunk, fingerprint files, the flat and cleared fingerprints, the defaults
// and the stored-ID conversion.
#include "CFXReactol.h"
#include "CFXReactolEditor.h"

#include "FilePaths.h"
#include "ReactolFingerprintBlob.h"

#include <cstring>
#include <string>
#include <vector>

namespace Reactol {

namespace {

// The chunk's entries; saved projects and presets know them by these names.
constexpr const char* kParametersEntry = "PP_DATA";
constexpr const char* kCurrentEntry = "CURRENT_FINGERPRINT";
constexpr const char* kTargetEntry = "TARGET_FINGERPRINT";
constexpr const char* kDeltaEntry = "DELTA_FINGERPRINT";
constexpr const char* kCurrentHasDataEntry = "CURRENT_HAS_DATA";
constexpr const char* kTargetHasDataEntry = "TARGET_HAS_DATA";
constexpr const char* kLabelEntry = "FINGERPRINT_FILE";
constexpr const char* kAutoGainEntry = "AUTOGAIN";
constexpr const char* kLockCurrentEntry = "LOCK_CURRENT";
constexpr const char* kDisplayButtonStatesEntry = "DISPLAY_BUTTON_STATES";

// Matched exactly, case included, and only once the path has yielded no fingerprint; a valid
// fingerprint file of this name loads like any other.
constexpr const char* kFlatTargetName = "Default";
// A fingerprint file is about 60 KB packed; anything far larger is not one and is not read.
constexpr int64_t kLargestFingerprintFile = 1 << 20;

// The whole file when it exists and is no larger than a fingerprint file can be.
bool readFingerprintFile(const char* path, std::vector<char>& bytes)
{
    // Null is tested before the path is used, and the size before the buffer is allocated. An
    // empty file is refused, while one of exactly 1048576 bytes is still read.
    if (!path || !Core::File::fileExists(path)) {
        return false;
    }
    const int64_t size = Core::File::getFileSize(path);
    if (size <= 0 || size > kLargestFingerprintFile) {
        return false;
    }
    bytes.assign(static_cast<size_t>(size), 0);
    // The loader returns 0 on success.
    return Core::File::loadBufferFromFile(path, bytes.data(), static_cast<long>(size)) == 0;
}

}   // namespace

// A chunk or file entry read before any fingerprint is touched.
struct CFXReactol::NestedFingerprint
{
    // Starts as foreign, so an entry that was never read counts as "not a fingerprint";
    // loadFingerprint relies on this when the file could not be read.
    BlobContent content = BlobContent::kForeign;
    std::vector<float> magnitudes = std::vector<float>(kFFTSize);

    void read(const void* data, long length)
    {
        content = readFingerprintBlob(data, length, magnitudes.data());
    }
};

const char* CReactolConverter::convertID(const char* storedID)
{
    // The shell's conversion runs first, and its result, not storedID, is tested for the slot
    // prefix. A null result is passed on unchanged.
    const char* converted = CInserFXPPIDConverter::convertID(storedID);
    return converted && converted[0] == '#' ? withoutSlotPrefix(converted) : converted;
}

void CFXReactol::clearToFloor(fingerprint_t& fp)
{
    // Leaves hasData and the band count alone; callers set hasData themselves under the same lock.
    fillLevels(fp.storedMagnitudes, kFFTSize, kFloorDb);
    fillLevels(fp.bandCurve, kFFTSize, kFloorDb);
}

void CFXReactol::applyNested(fingerprint_t& fp, const NestedFingerprint& nested, bool present)
{
    // Three outcomes: an absent entry puts fp at the floor, one with magnitudes replaces them, and
    // one that is present but gave no magnitudes leaves fp as it was. The caller holds the
    // fingerprints' lock.
    if (!present) {
        clearToFloor(fp);
        return;
    }
    if (nested.content == BlobContent::kMagnitudes) {
        // Stored magnitude 16384 keeps what it held.
        std::memcpy(fp.storedMagnitudes, nested.magnitudes.data(), sizeof(float) * kFFTSize);
        // The band curve is derived from the magnitudes, so it has to be rebuilt after the copy. A
        // band count of 0 means there is no smoothing to redo.
        if (fp.bandCount > 0) {
            processResolutionFilter(&fp, fp.bandCount);
        }
    }
}

// Chunk

void CFXReactol::getDataChunk(char** out, long& length)
{
    // Copied under the lock, packed outside it.
    std::vector<float> magnitudes[3];
    bool currentHasData = false;
    bool targetHasData = false;
    mFingerprints.enter();
    const fingerprint_t* records[3] = {&mFingerprints.current(), &mFingerprints.target(),
                                       &mFingerprints.delta()};
    for (int i = 0; i < 3; ++i) {
        magnitudes[i].assign(records[i]->storedMagnitudes, records[i]->storedMagnitudes + kMagnitudeCount);
    }
    // Read under the same lock as the magnitudes, so that flags and curves describe the same
    // moment.
    currentHasData = mFingerprints.current().hasData;
    targetHasData = mFingerprints.target().hasData;
    mFingerprints.leave();

    // Drops what the previous chunk call left behind; setDataChunk reads through this same store.
    mChunkStore.clearChunks();
    char* parameters = nullptr;
    const long parametersLength = mPropertyManager.getChunk(&parameters);
    if (parametersLength > 0) {
        mChunkStore.addData(kParametersEntry, parameters, parametersLength);
    }
    const char* names[3] = {kCurrentEntry, kTargetEntry, kDeltaEntry};
    std::vector<char> blob;
    for (int i = 0; i < 3; ++i) {
        // A record that fails to pack is left out of the chunk rather than stored half-done.
        if (packFingerprintBlob(magnitudes[i].data(), blob)) {
            mChunkStore.addData(names[i], blob.data(), static_cast<long>(blob.size()));
        }
    }
    mChunkStore.addInt32(kCurrentHasDataEntry, currentHasData ? 1 : 0);
    mChunkStore.addInt32(kTargetHasDataEntry, targetHasData ? 1 : 0);
    mChunkStore.addString(kLabelEntry, mLabel.get());
    mChunkStore.addInt32(kAutoGainEntry, getAutogain() ? 1 : 0);
    mChunkStore.addInt32(kLockCurrentEntry, mLockCurrent ? 1 : 0);
    // An existing editor holds the live states, so it wins over the kept ones. With neither, the
    // entry is left out and a later load does not touch the display buttons.
    if (CFXReactolEditor* editor = mEditor.load()) {
        mChunkStore.addInt32(kDisplayButtonStatesEntry, editor->getDisplayButtonStates());
    } else if (mHasDisplayButtonStates) {
        mChunkStore.addInt32(kDisplayButtonStatesEntry, mDisplayButtonStates);
    }
    mChunkStore.getSettings(out, length);
}

void CFXReactol::setDataChunk(char* data, long length)
{
    char* parameters = nullptr;
    long parametersLength = 0;
    // Leaves before any parameter or fingerprint is changed.
    if (!readEffectChunk(mChunkStore, data, length, &parameters, parametersLength)) {
        return;
    }
    const bool presetLoading = isPresetLoading();
    // The lock protects the current fingerprint from presets only: restoring a project replaces it
    // even when locked. The value used is the one from before this chunk, as mLockCurrent is
    // restored further down.
    const bool takesCurrent = !presetLoading || !mLockCurrent;

    // The three fingerprint entries are read aside first.
    const char* names[3] = {kCurrentEntry, kTargetEntry, kDeltaEntry};
    NestedFingerprint nested[3];
    bool present[3] = {};
    for (int i = 0; i < 3; ++i) {
        void* entry = nullptr;
        long entryLength = 0;
        mChunkStore.getData(names[i], &entry, entryLength);
        // Absent and unreadable are kept apart, since applyNested clears the fingerprint for the
        // first and keeps it for the second.
        present[i] = entry != nullptr;
        if (present[i]) {
            nested[i].read(entry, entryLength);
        }
    }

    // Outside preset loading the parameters go to their defaults first, so one the chunk does not
    // hold ends at its default and not at its earlier value.
    if (!presetLoading) {
        mPropertyManager.beginSetProgram();
        mPropertyManager.setAllParamsToDefault();
    }
    if (parameters) {
        CReactolConverter converter(0, 0, presetLoading);
        mPropertyManager.setChunkWithConverter(parameters, static_cast<unsigned long>(parametersLength),
                                               &converter);
    }

    mFingerprints.enter();
    const char* hasDataNames[2] = {kCurrentHasDataEntry, kTargetHasDataEntry};
    fingerprint_t* records[2] = {&mFingerprints.current(), &mFingerprints.target()};
    // Starting at 1 skips both the magnitudes and the hasData flag of a locked current
    // fingerprint.
    for (int i = takesCurrent ? 0 : 1; i < 2; ++i) {
        applyNested(*records[i], nested[i], present[i]);
        // A chunk without the flag counts as having data; when the flag is stored, only 1 means
        // yes.
        records[i]->hasData =
            !mChunkStore.checkSetting(hasDataNames[i]) || mChunkStore.getInt32(hasDataNames[i]) == 1;
    }
    // The delta's magnitudes are kept but never used: the correction comes from current and target.
    fingerprint_t& delta = mFingerprints.delta();
    if (present[2]) {
        applyNested(delta, nested[2], true);
    } else {
        // Only the band curve is reset here; the delta's stored magnitudes stay as they were.
        fillLevels(delta.bandCurve, kFFTSize, kFloorDb);
    }
    // Needs both records in their final state, and runs before the lock is released so that nobody
    // taking it finds new fingerprints beside the old correction.
    mFingerprints.refreshCorrection();
    mFingerprints.leave();

    const char* label = mChunkStore.getString(kLabelEntry);
    mLabel.set(label ? label : kNoFingerprintLabel);
    // Auto gain, display buttons and the lock belong to the project: loading a preset leaves them
    // as the user set them. A project without a lock entry comes back unlocked.
    if (!presetLoading) {
        setAutogain(mChunkStore.getInt32(kAutoGainEntry) != 0);
        if (mChunkStore.checkSetting(kDisplayButtonStatesEntry)) {
            mDisplayButtonStates = mChunkStore.getInt32(kDisplayButtonStatesEntry);
            mHasDisplayButtonStates = true;
        }
        mLockCurrent =
            mChunkStore.checkSetting(kLockCurrentEntry) && mChunkStore.getInt32(kLockCurrentEntry) == 1;
    }
    // Notifies every parameter: Num Bands smooths both fingerprints with the restored count.
    mPropertyManager.endSetProgram();

    if (CFXReactolEditor* editor = mEditor.load()) {
        // The fingerprints follow on the editor's next idle tick (their correction changed).
        notifyEditor(kNotifyUpdateAutogainButton);
        notifyEditor(kNotifyUpdateFingerprintLabel);
        notifyEditor(kNotifyUpdateLockState);
        // Repeats the test from above, so the editor is given states only when this chunk supplied
        // them.
        if (!presetLoading && mChunkStore.checkSetting(kDisplayButtonStatesEntry)) {
            editor->setDisplayButtonStates(mDisplayButtonStates);
        }
        editor->postDirty();
    }
}

// Fingerprint files

bool CFXReactol::static_load_fingerprint_from_file(fingerprint_t* fp, const char* path)
{
    // Takes no lock, being static: fp must be the caller's own copy, or the caller must hold the
    // lock that guards it.
    std::vector<char> bytes;
    if (!fp || !readFingerprintFile(path, bytes)) {
        return false;
    }
    std::vector<float> magnitudes(kFFTSize);
    const BlobContent content =
        readFingerprintBlob(bytes.data(), static_cast<long>(bytes.size()), magnitudes.data());
    // The blob is unpacked into a separate buffer, so fp changes only when magnitudes were really
    // obtained.
    if (content == BlobContent::kMagnitudes) {
        std::memcpy(fp->storedMagnitudes, magnitudes.data(), sizeof(float) * kFFTSize);
        if (fp->bandCount > 0) {
            processResolutionFilter(fp, fp->bandCount);
        }
    }
    return content != BlobContent::kForeign;
}

bool CFXReactol::loadFingerprint(const char* path)
{
    if (!path) {
        return false;
    }
    NestedFingerprint file;
    std::vector<char> bytes;
    if (readFingerprintFile(path, bytes)) {
        file.read(bytes.data(), static_cast<long>(bytes.size()));
    }
    char name[256];
    // For a missing file whose name is "Default", content is still foreign and the name matches,
    // so flat is true. Any other name without a fingerprint is refused below, before target or
    // label is touched.
    const bool flat = file.content == BlobContent::kForeign &&
                      std::strcmp(Core::File::getFileName(path, name, sizeof(name)), kFlatTargetName) == 0;
    if (file.content == BlobContent::kForeign && !flat) {
        return false;
    }

    mFingerprints.enter();
    fingerprint_t& target = mFingerprints.target();
    if (flat) {
        // A missing "Default" is the flat target; its band count stays.
        fillLevels(target.storedMagnitudes, kMagnitudeCount, 0.0f);
        fillLevels(target.bandCurve, kMagnitudeCount, 0.0f);
        // Set directly, because processResolutionFilter is not run on this path to derive them.
        fillLevels(target.bandValues, kMaxBands, 0.0f);
    } else {
        applyNested(target, file, true);
    }
    // Also reached when applyNested took no magnitudes: the target then keeps its curve but counts
    // as having data, and the label shows the new path.
    target.hasData = true;
    mFingerprints.refreshCorrection();
    mFingerprints.leave();
    mLabel.set(path);
    return true;
}

bool CFXReactol::saveFingerprint(const char* path)
{
    // Only the magnitudes are saved, not hasData or the bands: loading sets the flag and smooths
    // with the target's own band count. The copy is made under the lock, packing and writing
    // outside it.
    std::vector<float> magnitudes(kMagnitudeCount);
    mFingerprints.enter();
    std::memcpy(magnitudes.data(), mFingerprints.current().storedMagnitudes, sizeof(float) * kMagnitudeCount);
    mFingerprints.leave();
    std::vector<char> blob;
    if (!path || !packFingerprintBlob(magnitudes.data(), blob)) {
        return false;
    }
    return Core::File::replaceFileWith(path, {{blob.data(), blob.size()}});
}

// Clearing and defaults

void CFXReactol::clearCurrentFingerprint()
{
    mFingerprints.enter();
    fingerprint_t& current = mFingerprints.current();
    // Flat at 0 dB with data, unlike loadDefaultSettings, which goes to the floor and marks the
    // fingerprint as holding none.
    fillLevels(current.storedMagnitudes, kBinCount, 0.0f);
    fillLevels(current.bandCurve, kBinCount, 0.0f);
    current.hasData = true;
    mFingerprints.refreshCorrection();
    mFingerprints.leave();
}

void CFXReactol::loadDefaultSettings()
{
    mFingerprints.enter();
    // The lock also covers the flag: a locked current fingerprint keeps its curve and its hasData.
    if (!mLockCurrent) {
        clearToFloor(mFingerprints.current());
        mFingerprints.current().hasData = false;
    }
    clearToFloor(mFingerprints.target());
    mFingerprints.target().hasData = false;
    mFingerprints.refreshCorrection();
    mFingerprints.leave();
    mLabel.set(kNoFingerprintLabel);
    // Replaces states only where some were kept; the flag is not raised here, so an effect that
    // never read any still reports none.
    if (mHasDisplayButtonStates) {
        mDisplayButtonStates = -1;   // every display on, as an editor would be set
    }
    // Null when the constructor calls this, as no editor has been made yet.
    if (CFXReactolEditor* editor = mEditor.load()) {
        notifyEditor(kNotifyUpdateFingerprintLabel);
        editor->setDisplayButtonStates(-1);
        editor->postDirty();
    }
    // Comes last, so the clearing above cannot wipe what a default preset brings in.
    CInsertFX::loadDefaultSettings();
}

}   // namespace Reactol
