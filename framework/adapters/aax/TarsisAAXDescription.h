// How a bundle describes its plug-ins to an AAX host.
#pragma once

#include "AAX.h"
#include "TarsisPluginList.h"

#include <string>

class AAX_ICollection;
class AAX_IComponentDescriptor;

namespace TarsisAAX {

constexpr AAX_CTypeID kManufacturerID = AAX_FourCC("qAud");
constexpr const char* kManufacturerName = "dornvale Audio";
constexpr const char* kDefaultPackageName = "Tarsis_AAX";
constexpr uint32_t kPackageVersion = 1;

// "com." + vendor + "." + name, lower-cased, spaces replaced by "_".
std::string makeEffectID(const Tarsis::TarsisFX_Description& description);

// Describes every entry of list into the collection; what GetEffectDescriptions does with the
// bundle's own list. Answers -20004 when the host gave no descriptor, else the collection's
// answer to the last AddEffect. Main thread.
AAX_Result describeEffects(AAX_ICollection* collection, const Tarsis::TarsisPluginList& list);

}   // namespace TarsisAAX

// Declares the context fields and the properties of one component and adds the process
// procedure of the (input, output) stem pair: mono to mono, mono to stereo or stereo to stereo.
// Any other pair gets no plug-in ID and no procedure.
void DescribeAlgorithmComponent(AAX_IComponentDescriptor* component,
                                const Tarsis::TarsisFX_Description& description, int32_t inputStem,
                                int32_t outputStem);
