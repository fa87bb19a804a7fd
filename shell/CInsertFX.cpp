// CInsertFX: effect chunk, preset protocol, slot attachment and default settings.
#include "CInsertFX.h"

#include "CSettingStore.h"
#include "CSinglePresetFile.h"
#include "ContentLocation.h"
#include "PresetName.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Applies nothing: it only notes that the chunk passed the manager's checks and reached its
// entries, so a damaged chunk can be told apart before any parameter is touched.
class CChunkProbe : public Tarsis::CPropertyManager::IIDConverter
{
public:
    // The stored ID does not matter here: being called at all shows that the manager got as far as
    // an entry.
    const char* convertID(const char*) override
    {
        mReachedEntries = true;
        return "";
    }
    bool reachedEntries() const { return mReachedEntries; }

private:
    bool mReachedEntries = false;
};

// Writes a row text with "%i" or "%d" replaced by the next of the two numbers and "%%" by "%";
// any other "%" stays as it is. The rows are the program's own tables.
void formatRowText(char* out, size_t capacity, const char* pattern, const int* numbers, int numberCount)
{
    std::string text;
    int next = 0;
    for (const char* c = pattern; *c; ++c) {
        // Both characters of "%%" are consumed together, so "%%i" comes out as "%i" and does not
        // take a number.
        if (c[0] == '%' && c[1] == '%') {
            text += '%';
            ++c;
        } else if (c[0] == '%' && (c[1] == 'i' || c[1] == 'd') && next < numberCount) {
            text += std::to_string(numbers[next++]);
            ++c;
        } else {
            text += *c;
        }
    }
    std::snprintf(out, capacity, "%s", text.c_str());
}

}   // namespace

CInsertFX::CInsertFX() = default;

CInsertFX::~CInsertFX() = default;

void CInsertFX::process(float**, float**, Tarsis::CHostTimeInfo&, long)
{}

void CInsertFX::process(float**, float**, float**, Tarsis::CHostTimeInfo&, long)
{}

void CInsertFX::getDataChunk(char** out, long& length)
{
    length = mPropertyManager.getChunk(out);
}

void CInsertFX::setDataChunk(char* data, long length)
{
    if (!data || length <= 0) {
        return;
    }
    // A chunk the manager cannot read would otherwise leave every parameter at its default.
    if (!isParameterChunkReadable(data, length)) {
        return;
    }

    mPropertyManager.beginSetProgram();
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        Tarsis::ParameterProperty* parameter = mPropertyManager.getProperty(i);
        // Defaults go in first, so a parameter that the chunk does not mention ends at its default
        // and not at its previous value. During a preset load the "_" parameters are skipped here
        // and their stored values are dropped by the converter; both halves are needed for them to
        // survive.
        if (!mPresetLoading || parameter->getID()[0] != '_') {
            parameter->setValueToDefault();
        }
    }
    CInserFXPPIDConverter converter(mFirstSlot, mSecondSlot, mPresetLoading);
    mPropertyManager.setChunkWithConverter(data, static_cast<unsigned long>(length), &converter);
    mPropertyManager.endSetProgram();
    // This comes after the new values are in place, because a free-standing effect resets inside
    // this call.
    requestReset();
}

// Runs the manager's own reader with a converter that only takes note of being called. A chunk
// that is well formed but holds no entries therefore counts as unreadable too.
bool CInsertFX::isParameterChunkReadable(char* data, long length)
{
    if (!data || length <= 0) {
        return false;
    }
    CChunkProbe probe;
    mPropertyManager.setChunkWithConverter(data, static_cast<unsigned long>(length), &probe);
    return probe.reachedEntries();
}

void CInsertFX::writeParameterChunk(CSettingStore& store, char** out, long& length)
{
    startEffectChunk(store);
    store.getSettings(out, length);
}

void CInsertFX::startEffectChunk(CSettingStore& store)
{
    store.clearChunks();
    char* parameters = nullptr;
    const long parametersLength = mPropertyManager.getChunk(&parameters);
    // With no parameter bytes the store gets no "PP_DATA" entry. readEffectChunk accepts that as
    // long as the blob yields some other entry.
    if (parametersLength > 0) {
        store.addData("PP_DATA", parameters, parametersLength);
    }
}

bool CInsertFX::readEffectChunk(CSettingStore& store, char* data, long length, char** parameters,
                                long& parametersLength)
{
    *parameters = nullptr;
    parametersLength = 0;
    if (data == nullptr || length <= 0) {
        return false;
    }
    // The caller may hand back the blob of the store's own last getSettings, which clearing frees.
    std::vector<char> blob(data, data + length);
    store.clearChunks();
    store.setSettings(blob.data(), length);
    void* entry = nullptr;
    store.getData("PP_DATA", &entry, parametersLength);
    *parameters = static_cast<char*>(entry);
    if (store.getEntryCount() == 0) {
        return false;
    }
    // A missing "PP_DATA" entry is no error, so true can come with *parameters null; a caller must
    // allow for that before it uses the pointer.
    return *parameters == nullptr || isParameterChunkReadable(*parameters, parametersLength);
}

void CInsertFX::setBypass(bool bypass)
{
    mBypass = bypass;
    // There is no test for a change of state: each call with true resets a free-standing effect
    // again.
    if (bypass && !mHostCallback) {
        reset();
    }
}

void CInsertFX::requestReset()
{
    if (mHostCallback) {
        mResetRequested = true;
    } else {
        reset();
    }
}

bool CInsertFX::isPresetValid(const char* header) const
{
    // The comparison ends after 64 characters, so a name that fills the whole header field without
    // a terminator is not read beyond it.
    return header && std::strncmp(header, getEffectName(), 64) == 0;
}

Tarsis::ParameterProperty* CInsertFX::getParameterProperty(int index)
{
    return mPropertyManager.getProperty(index);
}

void CInsertFX::attachParameterToSlot(int first, int second)
{
    mFirstSlot = first;
    mSecondSlot = second;
    for (int i = 0; i < getParameterCount(); ++i) {
        Tarsis::ParameterProperty* parameter = getParameterProperty(i);
        if (!parameter) {
            continue;
        }
        // The texts are built from the row's patterns and not from the current ID, so attaching
        // again to another slot still finds the placeholders.
        const Tarsis::ParameterPropertySetup* row = getPPSetup(static_cast<int>(parameter->getNumericID()));
        if (!row) {
            continue;
        }
        char text[128];
        // The first slot is zero-based but written from 1: slots 0 and 0 give "kPad1FX0" in an ID.
        // CInserFXPPIDConverter writes its numbers the same way, and the two must agree or stored
        // IDs no longer match the parameters.
        const int idNumbers[2] = {first + 1, second};
        formatRowText(text, sizeof(text), row->id ? row->id : "", idNumbers, 2);
        parameter->setID(text);
        const int nameNumbers[1] = {second};
        formatRowText(text, sizeof(text), row->longName ? row->longName : "", nameNumbers, 1);
        parameter->setParamLongName(text);
        parameter->notifyListeners();
    }
}

// The folder and file names come from virtual methods, so this belongs in the derived effect's
// constructor; called from the base constructor it would see the base names. With an empty root no
// file is tried, and a file that fails to load leads to the plain defaults as well.
void CInsertFX::loadDefaultSettings()
{
    const std::string root = getContentLocationRoot(getEffectName());
    bool opened = false;
    if (!root.empty()) {
        const std::string path = root + "/" + getDefaultPresetName() + ".fxPreset";
        Meruv::CSinglePresetFile file;
        opened = file.loadFromFile(this, path.c_str());
    }
    if (!opened) {
        mPropertyManager.beginSetProgram();
        mPropertyManager.setAllParamsToDefault();
        mPropertyManager.endSetProgram();
    }
}

void CInsertFX::beginSetPreset()
{
    mPresetLoading = true;
    mSavedBypass = getBypass();
    // Once a "kBypass" parameter is registered, its value takes precedence over the effect's own
    // flag.
    if (Tarsis::ParameterProperty* bypass = mPropertyManager.getProperty("kBypass")) {
        mSavedBypass = bypass->getCurrentValue_asBOOL();
    }
}

void CInsertFX::endSetPreset()
{
    // Every beginSetPreset needs this call: while the flag stays set, later host chunks would also
    // leave the "_" parameters untouched.
    mPresetLoading = false;
    setBypass(mSavedBypass);
    if (Tarsis::ParameterProperty* bypass = mPropertyManager.getProperty("kBypass")) {
        bypass->setValue(mSavedBypass ? 1.0f : 0.0f);
    }
}

// The pointer changes when a name store is attached or detached, so it should be fetched anew and
// not kept.
const char* CInsertFX::getPresetName()
{
    return mPresetNameStore ? mPresetNameStore : mKeptPresetName;
}

void CInsertFX::setPresetName(const char* name)
{
    if (!mPresetNameStore) {
        copyPresetName(mKeptPresetName, sizeof(mKeptPresetName), name);
        return;
    }
    // The size is that of the kept-name array because sizeof on the store would give only the size
    // of a pointer. An attached store must therefore hold at least 128 bytes.
    copyPresetName(mPresetNameStore, sizeof(mKeptPresetName), name);
    if (mPresetNameProperty) {
        mPresetNameProperty->notifyListeners();
    }
}

void CInsertFX::attachPresetNameStore(char* store, Tarsis::ParameterProperty* nameProperty)
{
    mPresetNameStore = store;
    mPresetNameProperty = nameProperty;
    // The store is already set at this point, so setPresetName writes into it and notifies the
    // name property. An empty kept name leaves the store's content alone.
    if (store && mKeptPresetName[0] != '\0') {
        setPresetName(mKeptPresetName);
    }
}

void CInsertFX::detachPresetNameStore(char* store)
{
    // Only the store now attached can be detached. If a second view has attached its own store,
    // the first view's late call changes nothing.
    if (store && mPresetNameStore == store) {
        // The name outlives the view: a chunk written later still carries it.
        copyPresetName(mKeptPresetName, sizeof(mKeptPresetName), store);
        mPresetNameStore = nullptr;
        mPresetNameProperty = nullptr;
    }
}
