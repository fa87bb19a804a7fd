// The messages the step sequencer tab sends down the view tree when one of its controls changes.
#pragma once

namespace Holdwane {

// Recognised by the identity of the global, never by comparing characters: a view answers a
// message only when the pointer it receives is one of these.
extern const char kNotifyLengthChanged[];
extern const char kNotifyOffsetChanged[];
extern const char kNotifyOnOffChanged[];
extern const char kNotifyResolutionChanged[];
// Sent to a step envelope editor when its envelope's row changed: it lays its bars out again.
extern const char kNotifyPatternChanged[];

}   // namespace Holdwane
