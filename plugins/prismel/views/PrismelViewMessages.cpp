// The Prismel's view messages.
#include "PrismelViewMessages.h"

namespace Prismel {

// Defines the single set of message pointers that the editor's views share. Since the address is
// what counts, a view must pass these globals themselves; a literal spelled the same elsewhere
// need not have the same address.
const char* const kEditModeChanged = "NotifyEditModeChanged";
const char* const kNotifyPresetChanged = "NotifyPresetChanged";
const char* const kEnvelopeChanged = "NotifyEnvelopeChanged";
const char* const kMorphLFOChanged = "NotifyMorphEnvelopeChanged";
const char* const kNotifyBPMChanged = "NotifyBPMChanged";
const char* const kMorphMixEnabled = "onMorphMixEnabled";
const char* const kMorphMixDisabled = "onMorphMixDisabled";
const char* const kNotifyActiveFFT[4] = {"onActiveFFTChangedTo1", "onActiveFFTChangedTo2",
                                         "onActiveFFTChangedTo3", "onActiveFFTChangedTo4"};
const char* const kMorphRecordEvent = "onMorphRecord";
const char* const kLFOSpeedChanged = "onLFOSpeedChnged";

}   // namespace Prismel
