// The view messages of the Prismel's editor, recognised by the identity of these globals (never by
// comparing characters), and the four-character tags of its controls.
#pragma once

#include <cstdint>

namespace Prismel {

// A filter's edit style changed (the display shows the matching editor): "NotifyEditModeChanged".
extern const char* const kEditModeChanged;
// A preset or chunk was loaded: every view reads its state again.
extern const char* const kNotifyPresetChanged;
// The envelopes' points changed outside their displays.
extern const char* const kEnvelopeChanged;
// The morph LFO's path changed.
extern const char* const kMorphLFOChanged;
// The host tempo changed (sent by the editor's idle tick, never from the audio thread).
extern const char* const kNotifyBPMChanged;
// The morph-mix button switched the mix on or off.
extern const char* const kMorphMixEnabled;
extern const char* const kMorphMixDisabled;
// The main bar selected filter 1 .. 4 (index 0 .. 3).
extern const char* const kNotifyActiveFFT[4];
// A morph recording ended by itself (time-out, morph LFO switched on).
extern const char* const kMorphRecordEvent;
// An LFO's note-length modifier changed.
extern const char* const kLFOSpeedChanged;

// A four-character code as one number, the first character in the highest byte.
constexpr long viewTag(const char (&code)[5])
{
    return long(uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
                uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3])));
}

}   // namespace Prismel
