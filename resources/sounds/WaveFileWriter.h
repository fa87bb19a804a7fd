// Writes a loop as a 16-bit stereo 44.1 kHz RIFF/WAVE file with one forward loop in a "smpl" chunk.
#pragma once

#include "LoopRecipes.h"

#include <string>
#include <vector>

namespace PlatterineLoops {

// The file's bytes: "RIFF", "WAVE", "fmt " (PCM), then "smpl" and "data", or "data" and "smpl".
std::vector<unsigned char> waveFileOf(const Loop& loop);

// Writes the bytes to path; false when the file cannot be written.
bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes);

}   // namespace PlatterineLoops
