// Handing reverb settings to the audio thread.
#include "CVerbSettings.h"

namespace Hallora {

void CVerbSettings::post(Setting setting, float value)
{
    // Keeps both the array index and the shift count in range; kSettingCount itself has no slot.
    if (setting < 0 || setting >= kSettingCount) {
        return;
    }
    mValues[setting].store(value, std::memory_order_relaxed);
    // Marking comes after the store, with release order, so an applyTo() that sees the bit also
    // sees this value or a later one. Marked first, an old value could be applied and the mark
    // used up.
    mPending.fetch_or(1u << setting, std::memory_order_release);
}

void CVerbSettings::applyTo(Verb& engine)
{
    // Takes and clears the marks in one step: a post arriving while the setters run keeps its mark
    // for the next call.
    const uint32_t pending = mPending.exchange(0, std::memory_order_acquire);
    if (pending == 0) {
        return;
    }
    // Read when its setter runs, so a value may be newer than its mark; it is then applied again
    // next time.
    const auto value = [this](Setting setting) { return mValues[setting].load(std::memory_order_relaxed); };
    const auto marked = [pending](Setting setting) { return (pending & (1u << setting)) != 0; };
    if (marked(kDecay)) {
        engine.setDecay(value(kDecay));
    }
    if (marked(kSize)) {
        engine.setSize(value(kSize));
    }
    if (marked(kDiffusion)) {
        engine.setDiffusion(value(kDiffusion));
    }
    if (marked(kEarly)) {
        engine.setEarly(value(kEarly), false);
    }
    if (marked(kLate)) {
        engine.setLate(value(kLate));
    }
    if (marked(kMod)) {
        engine.setMod(value(kMod));
    }
    if (marked(kModulationType)) {
        engine.setModulationType(static_cast<int>(value(kModulationType)));
    }
    if (marked(kDamp)) {
        engine.setDamp(value(kDamp));
    }
    if (marked(kLowcut)) {
        engine.setLowcut(value(kLowcut));
    }
    if (marked(kHighcut)) {
        engine.setHighcut(value(kHighcut));
    }
    if (marked(kGain)) {
        engine.setGain(value(kGain));
    }
    if (marked(kPredelay)) {
        engine.setPredelay(value(kPredelay));
    }
}

}   // namespace Hallora
