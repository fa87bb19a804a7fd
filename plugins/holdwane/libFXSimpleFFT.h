// A complex FFT on split real and imaginary arrays, forward divided by N, inverse not scaled.
#pragma once

#include "CoreFFTSetup.h"

namespace libFX {

// The set-up and its work buffer are made in the constructor or setFFTSize (main thread or a
// worker: the vector library may plan) and freed in the destructor. forward and inverse run on the
// owner's audio thread, never allocate, and may work in place.
class libFXSimpleFFT
{
public:
    explicit libFXSimpleFFT(int size);
    ~libFXSimpleFFT();
    libFXSimpleFFT(const libFXSimpleFFT&) = delete;
    libFXSimpleFFT& operator=(const libFXSimpleFFT&) = delete;

    // The transform of the smallest power of two >= size; false (and no transform) when the set-up
    // cannot be made.
    bool setFFTSize(int size);
    int getSize() const { return mSize; }
    bool isReady() const { return mSpec != nullptr; }

    void forward(const float* reIn, const float* imIn, float* reOut, float* imOut);
    void inverse(const float* reIn, const float* imIn, float* reOut, float* imOut);

private:
    void release();

    int mSize = 0;
    Core::FFTSpec_C_32f* mSpec = nullptr;
    unsigned char* mWork = nullptr;
};

}   // namespace libFX
