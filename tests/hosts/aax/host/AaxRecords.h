// What our AAX test host records of a bundle's description.
#pragma once

#include "AAX.h"
#include "AAX_Enums.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_IEffectDescriptor.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TarsisAaxHost {

struct FieldDeclaration
{
    enum Kind
    {
        kAudioIn,
        kAudioOut,
        kBufferLength,
        kSampleRate,
        kSideChainIn,
        kDataInPort,
        kPrivateData,
        kMidiNode,
    };

    Kind kind = kAudioIn;
    AAX_CFieldIndex index = 0;
    int32_t size = 0;   // port packet bytes or private bytes
    int32_t type = 0;   // port type or MIDI node type
    std::string name;
    uint32_t channelMask = 0;
};

struct AuxOutputStem
{
    int32_t stemFormat;
    std::string name;
};

struct ComponentRecord
{
    std::vector<FieldDeclaration> fields;   // in the order declared
    std::vector<AuxOutputStem> auxOutputStems;
    std::vector<std::pair<int32_t, int32_t>> properties;   // in the order set
    AAX_CProcessProc process = nullptr;
    bool hasInstanceInit = false;
    bool hasBackground = false;

    // The last value set for the property; fallback when it was never set.
    int32_t property(AAX_EProperty number, int32_t fallback = -1) const;
    bool hasProperty(AAX_EProperty number) const;
    const FieldDeclaration* field(AAX_CFieldIndex index) const;
    int32_t maxFieldIndex() const;   // -1 without fields
};

struct EffectRecord
{
    std::string effectID;
    std::vector<std::string> names;
    std::vector<uint32_t> categories;
    std::vector<ComponentRecord> components;
    AAX_CCreateEffectParametersProc createParameters = nullptr;
    AAX_CCreateEffectGUIProc createGUI = nullptr;
};

struct PackageRecord
{
    std::string manufacturer;
    std::vector<std::string> packageNames;
    uint32_t version = 0;
    std::vector<EffectRecord> effects;
};

}   // namespace TarsisAaxHost
