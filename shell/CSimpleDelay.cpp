// CSimpleDelay: ring buffers of maximum + 4 samples per channel.
#include "CSimpleDelay.h"

#include <algorithm>
#include <cstring>

CSimpleDelay::CSimpleDelay(int maximum)
    : mLeft(new float[std::max(maximum, 0) + 4]()), mRight(new float[std::max(maximum, 0) + 4]()),
      mMaximum(std::max(maximum, 0))
{}

CSimpleDelay::~CSimpleDelay()
{
    delete[] mLeft;
    delete[] mRight;
}

void CSimpleDelay::setDelay(int samples)
{
    mPosition = 0;
    mDelay = std::min(samples, mMaximum);
}

void CSimpleDelay::setMaximum(int maximum)
{
    maximum = std::max(maximum, 0);
    float* left = new float[static_cast<size_t>(maximum) + 4]();
    float* right = new float[static_cast<size_t>(maximum) + 4]();
    delete[] mLeft;
    delete[] mRight;
    mLeft = left;
    mRight = right;
    mMaximum = maximum;
    setDelay(mDelay);
}

void CSimpleDelay::process(float* inL, float* inR, float* outL, float* outR, int frames)
{
    if (frames <= 0) {
        return;
    }
    if (mDelay <= 0) {
        if (inL != outL) {
            std::memmove(outL, inL, sizeof(float) * static_cast<size_t>(frames));
        }
        if (inR != outR) {
            std::memmove(outR, inR, sizeof(float) * static_cast<size_t>(frames));
        }
        return;
    }
    if (outL == outR || inR == outL || inL == outR) {
        // One buffer for both channels (a mono host bus): sample by sample, both inputs read before
        // either output is written, as the channels of one frame belong together.
        for (int i = 0; i < frames; ++i) {
            const float left = inL[i];
            const float right = inR[i];
            outL[i] = mLeft[mPosition];
            outR[i] = mRight[mPosition];
            mLeft[mPosition] = left;
            mRight[mPosition] = right;
            if (++mPosition >= mDelay) {
                mPosition = 0;
            }
        }
        return;
    }
    // In runs up to the end of the ring: each run reads the ring before it writes it, so a block
    // longer than the delay gets its own earlier samples back.
    for (int done = 0; done < frames;) {
        const int run = std::min(frames - done, mDelay - mPosition);
        exchange(mLeft + mPosition, inL + done, outL + done, run);
        exchange(mRight + mPosition, inR + done, outR + done, run);
        done += run;
        mPosition += run;
        if (mPosition >= mDelay) {
            mPosition = 0;
        }
    }
}

void CSimpleDelay::process_no_output(float* inL, float* inR, int frames)
{
    if (mDelay <= 0) {
        return;
    }
    for (int done = 0; done < frames;) {
        const int run = std::min(frames - done, mDelay - mPosition);
        std::memcpy(mLeft + mPosition, inL + done, sizeof(float) * static_cast<size_t>(run));
        std::memcpy(mRight + mPosition, inR + done, sizeof(float) * static_cast<size_t>(run));
        done += run;
        mPosition += run;
        if (mPosition >= mDelay) {
            mPosition = 0;
        }
    }
}

void CSimpleDelay::exchange(float* ring, const float* in, float* out, int count)
{
    if (in == out) {
        // Through a small buffer: whole copies are faster than swapping sample by sample.
        constexpr int kPiece = 256;
        float held[kPiece];
        for (int done = 0; done < count; done += kPiece) {
            const size_t bytes = sizeof(float) * static_cast<size_t>(std::min(kPiece, count - done));
            std::memcpy(held, ring + done, bytes);
            std::memcpy(ring + done, out + done, bytes);
            std::memcpy(out + done, held, bytes);
        }
    } else {
        std::memcpy(out, ring, sizeof(float) * static_cast<size_t>(count));
        std::memcpy(ring, in, sizeof(float) * static_cast<size_t>(count));
    }
}
