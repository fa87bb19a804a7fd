// The eleven 2048-entry shape tables the table LFO reads, filled once while the library loads.
#pragma once

namespace libFX {

constexpr int kLFOTableSize = 2048;

// Written once by initializeLFOTables() and only read afterwards, from any thread.
extern float __gSineTbl[kLFOTableSize];
extern float __gSineTblUnipolar[kLFOTableSize];
extern float __gRampDownBendUpTbl[kLFOTableSize];
extern float __gRampUpBendUpTbl[kLFOTableSize];
extern float __gRampUpBendDownTbl[kLFOTableSize];
extern float __gRampDownBendDownTbl[kLFOTableSize];
extern float __gSquareRoundedTbl[kLFOTableSize];
extern float __gPeakTblUnipolar[kLFOTableSize];
extern float __gPeakTbl[kLFOTableSize];
extern float __gPeakSoftTblUnipolar[kLFOTableSize];
extern float __gPeakSoftTbl[kLFOTableSize];

// Fills every table. Runs from a static initialiser of this library while the bundle
// loads; calling it again rewrites the same values, so it is harmless.
void initializeLFOTables();

// Entry int(frac(phase) x 2048) of a table, no interpolation. A phase outside 0 .. 1 is
// wrapped first, so any phase reads inside the table.
float readLFOTable(const float* table, float phase);

}   // namespace libFX
