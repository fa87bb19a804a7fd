// Stereo buffer copy, and stereo blocks (with or without a side chain) taken in pieces.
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

// The same for a block with a side chain (two more channels, either may be null, or the whole side
// chain): run(in, sideChain, out, n, offset) with every pointer moved on to the piece at offset; a
// missing side chain or channel stays null.
template <class Run>
void forEachSideChainPiece(float** in, float** sideChain, float** out, int frames, int piece, Run&& run)
{
    piece = std::max(piece, 1);
    for (int done = 0; done < frames;) {
        const int n = std::min(piece, frames - done);
        float* pieceIn[2] = {in[0] + done, in[1] + done};
        float* pieceOut[2] = {out[0] + done, out[1] + done};
        float* pieceSide[2] = {nullptr, nullptr};
        for (int c = 0; sideChain != nullptr && c < 2; ++c) {
            pieceSide[c] = sideChain[c] != nullptr ? sideChain[c] + done : nullptr;
        }
        run(pieceIn, pieceSide, pieceOut, n, done);
        done += n;
    }
}

}   // namespace BufferMath
}   // namespace DSP
