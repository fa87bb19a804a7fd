// Bypass switched on and off through the VST 3 test host while a 440 Hz tone plays, with the
// switches sample-accurate inside blocks: the largest sample-to-sample step of the output before the
// first switch (from the start, since leaving bypass starts the effect afresh) and from the first
// switch on. A click shows as a switch step well above the one before.
#pragma once

#include "CVst3Plugin.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace TestSignals {

struct BypassSteps
{
    float steady = 0.0f;     // before the first switch
    float atSwitch = 0.0f;   // from the first switch on
    float tone = 0.0f;       // the tone's own
    float peakBefore = 0.0f, peakAfter = 0.0f;
};

// The plug-in is set up and active at rate; latency is the one it reports.
inline BypassSteps bypassSwitchSteps(TarsisTestHost::CVst3Plugin& plugin, Steinberg::Vst::ParamID bypass,
                                     double rate, size_t latency)
{
    using namespace TarsisTestHost;
    const size_t on = latency + size_t(0.2 * rate) + 13, off = on + latency + size_t(0.1 * rate) + 29;
    const size_t frames = off + latency + size_t(0.1 * rate);
    std::vector<float> inL(frames), inR(frames), outL(frames), outR(frames);
    for (size_t i = 0; i < frames; ++i) {
        inL[i] = inR[i] = float(0.25 * std::sin(2.0 * M_PI * 440.0 * double(i) / rate));
    }
    for (size_t at = 0; at < frames; at += 64) {
        const auto n = int32(std::min<size_t>(64, frames - at));
        CParameterChanges changes;
        for (const size_t when : {on, off}) {
            if (when >= at && when < at + size_t(n)) {
                changes.add(bypass, int32(when - at), when == on ? 1.0 : 0.0);
            }
        }
        float* in[2] = {inL.data() + at, inR.data() + at};
        float* out[2] = {outL.data() + at, outR.data() + at};
        plugin.process(in, out, n, &changes);
    }
    auto largestStep = [](const std::vector<float>& x, size_t from, size_t to) {
        float m = 0.0f;
        for (size_t i = std::max<size_t>(from, 1); i < to; ++i) {
            m = std::max(m, std::fabs(x[i] - x[i - 1]));
        }
        return m;
    };
    BypassSteps steps;
    for (const auto* channel : {&outL, &outR}) {
        steps.steady = std::max(steps.steady, largestStep(*channel, 1, on));
        steps.atSwitch = std::max(steps.atSwitch, largestStep(*channel, on, frames));
        for (size_t i = 0; i < frames; ++i) {
            if (!std::isfinite((*channel)[i])) {
                steps.atSwitch = INFINITY;
            }
            float& peak = i < on ? steps.peakBefore : steps.peakAfter;
            peak = std::max(peak, std::fabs((*channel)[i]));
        }
    }
    steps.tone = largestStep(inL, 1, frames);
    return steps;
}

// The same for a product's class loaded from its bundle at its default settings, set up at 48 kHz;
// atSwitch is infinite when the bundle or class could not be set up or has no "Bypass" parameter.
inline BypassSteps bypassSwitchStepsOf(const std::string& bundle, const char classId[4])
{
    using namespace TarsisTestHost;
    BypassSteps failed;
    failed.atSwitch = INFINITY;
    CVst3Module module(bundle);
    if (!module.isLoaded()) {
        return failed;
    }
    CVst3Plugin plugin(module, classIdFor(classId));
    if (!plugin.isValid() || plugin.initialize() != kResultOk || plugin.setup(48000.0, 512) != kResultOk ||
        plugin.setActive(true) != kResultOk) {
        return failed;
    }
    const int64_t bypass = plugin.findParameter("Bypass");
    if (bypass < 0) {
        return failed;   // no switch to try: never a pass
    }
    const BypassSteps steps = bypassSwitchSteps(plugin, static_cast<Steinberg::Vst::ParamID>(bypass), 48000.0,
                                                plugin.processor()->getLatencySamples());
    plugin.setActive(false);
    return steps;
}

}   // namespace TestSignals
