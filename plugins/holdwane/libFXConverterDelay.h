// The delay of a round trip through the fixed-rate sample-rate converter, measured.
#pragma once

namespace libFX {

// Host samples by which a signal comes back late after libFXToolSampleRateConverter took it to
// 44.1 kHz and back at hostRate in blocks of one millisecond: the group delay at 500 Hz of the
// two interpolations, the ring lead and the low-pass. 0 at 44.1 kHz, where the converter copies.
// Main thread (it converts a quarter of a second of a tone).
double measureConverterDelay(float hostRate);

}   // namespace libFX
