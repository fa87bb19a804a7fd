// Building a replacement engine aside and exchanging it under the owner's lock.
#include "CFFTEngineSlot.h"

#include "AutoLock.h"

#include <new>

namespace libFX {

CFFTEngineSlot::CFFTEngineSlot(Core::Threads::CriticalSection& ownerLock) : mOwnerLock(ownerLock)
{}

CFFTEngineSlot::~CFFTEngineSlot() = default;

bool CFFTEngineSlot::rebuild(int fftSize, int overlap, int blockSize, libFXFFTEffect::WindowTypes window,
                             libFXFFTEffect::ProcessFunction callback, void* user)
{
    std::unique_ptr<libFXFFTEffect> engine;
    try {
        engine = std::make_unique<libFXFFTEffect>(fftSize, overlap, blockSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
    engine->setFFTProcessFunction(callback, user);
    engine->setWindowFunction(window);
    exchange(engine);
    return true;   // the old engine, now in engine, is destroyed here, outside the lock
}

void CFFTEngineSlot::clear()
{
    std::unique_ptr<libFXFFTEffect> none;
    exchange(none);
}

void CFFTEngineSlot::exchange(std::unique_ptr<libFXFFTEffect>& engine)
{
    Core::Threads::AutoLock lock(&mOwnerLock);
    mEngine.swap(engine);
}

}   // namespace libFX
