// The Velumbra's EQ display: the split renderer in place of the shared one.
#include "VelumbraEQDisplay.h"

#include "CFXTessivarFFTRenderer.h"

#include <algorithm>

namespace Velumbra {

namespace {
constexpr int kLowestHz = 16;
constexpr int kHighestHz = 22050;
}   // namespace

// Runs while the base's argument is evaluated, so the base receives the limited count. It writes
// into the caller's own record: 0 bands become 1, 9 become 4; null passes through.
Meruv::CEQDisplay::CInfo* CEQDisplay::clampedRecord(CInfo* info)
{
    if (info != nullptr)
        info->mBandCount = std::clamp<int32_t>(info->mBandCount, 1, kRecordMaxBands);
    return info;
}

CEQDisplay::CEQDisplay(CInfo* info, Tarsis::ParameterProperty* split)
    : Meruv::CEQDisplay(clampedRecord(info)), mSplit(split)
{
    // Read before the delete below, so the new renderer carries on at the rate of the one it
    // replaces.
    const float rate = mSpectrum != nullptr ? mSpectrum->mSampleRate : 44100.0f;
    delete mSpectrum;
    auto* spectrum = new CFXTessivarFFTRenderer(kLowestHz, kHighestHz, split);
    spectrum->setFFTSize(kSpectrumFFTSize);
    spectrum->mSampleRate = rate;
    Meruv::CColor lower{237, 28, 36, 100};
    Meruv::CColor upper{181, 230, 29, 100};
    spectrum->setFillColor(lower, upper);
    spectrum->setFrameColor(lower, upper);
    mSpectrum = spectrum;
}

CEQDisplay::~CEQDisplay() = default;

Meruv::CView* CEQDisplay::newCopy() const
{
    CInfo info;
    info.setRect(getViewSize());
    info.mStateProperty = mStateProperty;
    info.mBandCount = mBandCount;
    for (int i = 0; i < mBandCount; ++i)
        info.mBands[i] = mBands[i];
    auto* copy = new CEQDisplay(&info, mSplit);
    // The constructor takes over only the rate of the renderer it replaces, so this display's
    // current rate is handed on here.
    copy->mSpectrum->mSampleRate = mSpectrum->mSampleRate;
    copy->setShown(false);
    return copy;
}

CFXTessivarFFTRenderer* CEQDisplay::getSplitSpectrum() const
{
    // The unchecked cast relies on the constructor having put this type into mSpectrum.
    return static_cast<CFXTessivarFFTRenderer*>(mSpectrum);
}

}   // namespace Velumbra
