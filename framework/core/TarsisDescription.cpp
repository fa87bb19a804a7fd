// getTarsisPluginList: the description every adapter reads.
#include "TarsisFactory.h"

// Defines the version text and fills a list with one description, joining fixed values to what the
// bundle's identity functions return.
const char gVersionString[] = "1.0.9";

void getTarsisPluginList(Tarsis::TarsisPluginList& list)
{
    // Assigning an empty list drops earlier entries, so repeated calls still leave exactly one.
    list = Tarsis::TarsisPluginList();
    Tarsis::TarsisFX_Description description;
    description.pluginID = getPluginID();
    description.name = getPluginName();
    description.suiteName = "Ostrander Producer Suite";
    description.vendor = "Ostrander";
    description.numInputs = 1;
    description.numOutputs = 1;
    description.numPrograms = 1;
    description.versionText = gVersionString;
    description.pluginType = Tarsis::kPluginTypeEffect;
    description.hasSideChain = getPluginHasSidechain();
    description.versionNumber = 0x10009;
    description.numMidiChannels = 0;
    list.push(description);
}
