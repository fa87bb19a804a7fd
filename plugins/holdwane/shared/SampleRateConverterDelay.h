// The delay a round trip through the fixed-rate converter adds, for the latency an effect reports.
#pragma once

namespace libFX {

// Host samples by which converting host rate -> inner rate -> host rate delays a signal of low
// frequency: the centroid of the round trip's impulse response (its group delay at 0 Hz), averaged
// over impulses at several fractional read positions. 0 at equal rates, where both directions copy.
// Main thread or a worker: it builds a converter of its own and allocates.
double measureSampleRateConverterDelay(float hostRate, float innerRate);

}   // namespace libFX
