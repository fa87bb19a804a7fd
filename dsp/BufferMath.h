// Stereo buffer copy, and stereo blocks taken in pieces.
#pragma once

#include <algorithm>

namespace DSP {
namespace BufferMath {

// Copies n samples of channel 0 and then of channel 1 from src to dst (destination first). Nothing
// for n <= 0. Audio thread safe.
void copyStereoBuffer(float** dst, float** src, long n);

// Runs a stereo block as consecutive pieces of at most piece frames (1 when piece is smaller):
// run(in, out, n) with both channels' pointers moved on to each piece. For engines whose buffers
// hold the block size they announced, when a host hands them a longer block. Audio thread safe.
template <class Run> void forEachStereoPiece(float** in, float** out, int frames, int piece, Run&& run)
{
    piece = std::max(piece, 1);
    for (int done = 0; done < frames;) {
        const int n = std::min(piece, frames - done);
        float* pieceIn[2] = {in[0] + done, in[1] + done};
        float* pieceOut[2] = {out[0] + done, out[1] + done};
        run(pieceIn, pieceOut, n);
        done += n;
    }
}

}   // namespace BufferMath
}   // namespace DSP
