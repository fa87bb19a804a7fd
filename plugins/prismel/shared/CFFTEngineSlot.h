// Owner side of an FFT-size change: a new engine is built aside and swapped in at a block boundary.
#pragma once

#include "CriticalSection.h"
#include "libFXFFTEffect.h"

#include <memory>

namespace libFX {

// Holds the short-time Fourier engine an effect runs. An engine's FFT size, overlap and block size are
// fixed, so a change of any of them means a new engine. rebuild() makes it on the calling thread
// (main thread or a worker) outside the owner's lock, with its callback and window already set; only
// the pointer exchange runs under the owner's lock, which the owner also holds around each block, so
// the audio thread waits a few instructions at most and never sees a half-built engine. The old engine
// is destroyed after that lock is released.
class CFFTEngineSlot
{
public:
    // ownerLock: the lock the owner holds for each audio block; not owned, must outlive the slot.
    explicit CFFTEngineSlot(Core::Threads::CriticalSection& ownerLock);
    ~CFFTEngineSlot();

    CFFTEngineSlot(const CFFTEngineSlot&) = delete;
    CFFTEngineSlot& operator=(const CFFTEngineSlot&) = delete;

    // Main thread. Builds and installs a new engine; when it cannot be built (a size it refuses, no
    // memory) the engine in use stays and false is answered.
    bool rebuild(int fftSize, int overlap, int blockSize, libFXFFTEffect::WindowTypes window,
                 libFXFFTEffect::ProcessFunction callback, void* user);

    // Main thread: removes the engine (under the owner's lock) and destroys it.
    void clear();

    // Audio thread with the owner's lock held, or the main thread: the engine, or null.
    libFXFFTEffect* get() const { return mEngine.get(); }

private:
    void exchange(std::unique_ptr<libFXFFTEffect>& engine);

    Core::Threads::CriticalSection& mOwnerLock;
    std::unique_ptr<libFXFFTEffect> mEngine;
};

}   // namespace libFX
