// Stereo buffer copy.
#pragma once

namespace DSP {
namespace BufferMath {

// Copies n samples of channel 0 and then of channel 1 from src to dst (destination first). Nothing
// for n <= 0. Audio thread safe.
void copyStereoBuffer(float** dst, float** src, long n);

}   // namespace BufferMath
}   // namespace DSP
