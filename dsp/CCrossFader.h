// Cross-fade amount holder.
#pragma once

namespace DSP {

// Holds a cross-fade amount (1.0 when fully faded over); the VST 2 adapter sets 1.0 while the host
// bypasses the plug-in and 0.0 otherwise. Set on the thread the host bypasses on.
class CCrossFader
{
public:
    CCrossFader() = default;

    void setCrossFade(float amount) { mCrossFade = amount; }
    float getCrossFade() const { return mCrossFade; }

private:
    float mCrossFade = 1.0f;
    [[maybe_unused]] float mSecondFactor = 1.0f;   // kept at 1.0; nothing changes it
};

}   // namespace DSP
