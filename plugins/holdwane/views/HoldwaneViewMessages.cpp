// The view messages of the Holdwane editor.
#include "HoldwaneViewMessages.h"

namespace Holdwane {

const char kNotifyLengthChanged[] = "kNotifyLengthChanged";
const char kNotifyOffsetChanged[] = "kNotifyOffsetChanged";
const char kNotifyOnOffChanged[] = "kNotifyOnOffChanged";
const char kNotifyResolutionChanged[] = "kNotifyResolutionChanged";
const char kNotifyPatternChanged[] = "NotifyStepEnvelopePatternChanged";

}   // namespace Holdwane
