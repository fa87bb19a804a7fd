// The package a bundle describes: its effects, manufacturer, names and version.
#pragma once

#include "AAX.h"

#include <cstdint>

class AAX_IEffectDescriptor;

// Implemented by the host and filled by the bundle's GetEffectDescriptions. Main thread.
class AAX_ICollection
{
public:
    virtual ~AAX_ICollection() = default;
    // Owned by the collection; null when the host cannot make one.
    virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
    virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* effect) = 0;
    virtual AAX_Result SetManufacturerName(const char* name) = 0;
    virtual AAX_Result AddPackageName(const char* name) = 0;
    virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
};

// Supplied by every bundle: describes all of its effects into the host's collection.
AAX_Result GetEffectDescriptions(AAX_ICollection* collection);
