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
    for (int i = 0; i < frames; ++i) {
        // Read the input before writing the output: the buffers may be the same.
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
}

void CSimpleDelay::process_no_output(float* inL, float* inR, int frames)
{
    if (mDelay <= 0) {
        return;
    }
    for (int i = 0; i < frames; ++i) {
        mLeft[mPosition] = inL[i];
        mRight[mPosition] = inR[i];
        if (++mPosition >= mDelay) {
            mPosition = 0;
        }
    }
}
