// Sampling a curve into a float buffer.
#pragma once

#include "CBasicCurve.h"

namespace Core::Math {

// Fills buffer[0 .. length - 1] with -1 (an entry not yet written), then walks the curve in `steps`
// equal steps of t: each step's segment is laid over the entries from int(x0 x length) to
// int(x x length) - 1 and written by linear interpolation of y, at least its first entry. An entry
// keeps the first value written to it; entries outside the buffer are skipped, and entries no segment
// reaches stay -1. Steps below 1 leave the buffer at -1. Never allocates beyond the curve's own work
// arrays.
void renderCurveToBuffer(CBasicCurve* curve, float* buffer, int length, int steps);

}   // namespace Core::Math
