// The parameter registry of one effect and its 'ppCh' parameter chunk.
#pragma once

#include "ParameterProperty.h"
#include "ParameterPropertySetup.h"

#include <cstdint>
#include <vector>

namespace Tarsis {

// Owns the parameters it creates, in table order; the automatable ones form a second list whose
// positions are the automation indices every host sees.
//
// A program load goes: beginSetProgram(), reset values (setAllParamsToDefault()),
// setChunkWithConverter(), endSetProgram(): listeners hear one notification per parameter, at
// the end, with the final values.
//
// Creation and chunks run on the host's main thread. The lists do not change after the effect is
// built, so lookups (also from the audio thread) need no lock.
class CPropertyManager
{
public:
    // Maps a parameter ID read from a stored chunk to the ID the current version uses. The text
    // stays valid until the next call; an empty text (or null) matches no parameter.
    class IIDConverter
    {
    public:
        virtual const char* convertID(const char* storedID) = 0;

    protected:
        ~IIDConverter() = default;
    };

    // Stored layout of the chunk; saved projects rely on it.
    static constexpr int kHeaderSize = 48;
    static constexpr int kEntrySize = 64;
    static constexpr int kEntryIDSize = 52;
    static constexpr int32_t kChunkVersion = 4096;

    CPropertyManager();
    virtual ~CPropertyManager();

    CPropertyManager(const CPropertyManager&) = delete;
    CPropertyManager& operator=(const CPropertyManager&) = delete;

    // Returns the existing parameter when one has the row's ID (63 characters compared).
    ParameterProperty* CreateProperty(const ParameterPropertySetup* row);
    // Always a new parameter, a copy of the model.
    ParameterProperty* CreateProperty(const ParameterProperty* model);

    ParameterProperty* getProperty(int index);   // null outside the list
    ParameterProperty* getPropertyByID(long id);
    ParameterProperty* getProperty(const char* id);
    ParameterProperty* getProperty_automateable(int index);
    int getPropertyCount() const { return int(mAll.size()); }
    int getAutomateAblePropertyCount() const { return int(mAutomatable.size()); }

    // Writes every parameter's ID, value and range. The chunk stays owned by the manager until
    // the next getChunk or its destruction. When zlib cannot compress, the entries are stored raw
    // with the compressed flag clear. 0 (out untouched) only when memory runs out.
    long getChunk(char** out);
    // Reads a chunk found anywhere in data. A chunk that fails any check changes nothing and
    // answers false; IDs that match no parameter are skipped. converter may be null.
    bool setChunkWithConverter(char* data, unsigned long length, IIDConverter* converter);
    // The same, leaving the parameters whose numeric IDs are in skipIDs alone. slot is not used.
    bool setChunk(char* data, unsigned long length, int slot, const std::vector<long>& skipIDs,
                  IIDConverter* converter);

    // On by default and everywhere in the products; off writes the entries raw.
    void setCompression(bool compress) { mCompression = compress; }

    void beginSetProgram();   // silences every parameter
    void endSetProgram();     // un-silences and notifies each parameter once, in list order
    void setAllParamsToDefault();

private:
    void registerProperty(ParameterProperty* parameter);

    char mChunkMagic[20];
    std::vector<ParameterProperty*> mAll;
    std::vector<ParameterProperty*> mAutomatable;
    std::vector<ParameterProperty*> mOwned;
    unsigned char* mChunk = nullptr;
    bool mCompression = true;
    bool mVersionCheck = true;
    int64_t mLowestVersion = 0;
    int64_t mHighestVersion = 0xFFFFFF;
};

}   // namespace Tarsis
