// Complex numbers of the tavic filter-design classes: the DSP library's designer type.
#pragma once

#include "tavic2/Complex.h"

namespace tavic {

// Real and imaginary part in double precision; an infinite zero is stored as (+infinity, 0).
using Complex = tavic2::Complex;

}   // namespace tavic
