// The buses a single-component effect declares: audio buses with an arrangement, event buses.
#pragma once

#include "Vst3Component.h"

#include <string>

namespace Steinberg::Vst {

// Main thread. Name, kind, flags and the host's activation of one bus.
class Bus
{
public:
    // Copies the name, so the caller's text need not outlive the call. Null becomes an empty name
    // because std::string cannot be built from a null pointer.
    Bus(const char* busName, MediaType type, BusDirection dir, BusType kind, uint32 busFlags)
        : name(busName != nullptr ? busName : ""), mediaType(type), direction(dir), busType(kind),
          flags(busFlags)
    {}
    virtual ~Bus() = default;

    bool isActive() const { return active; }
    void setActive(bool state) { active = state; }
    virtual int32 getChannelCount() const = 0;

    // Fills every field of the record but does not report the activation, which BusInfo has no
    // field for.
    void getInfo(BusInfo& out) const
    {
        out.mediaType = mediaType;
        out.direction = direction;
        out.channelCount = getChannelCount();
        utf8ToString128(name.c_str(), out.name);
        out.busType = busType;
        out.flags = flags;
    }

protected:
    std::string name;
    MediaType mediaType;
    BusDirection direction;
    BusType busType;
    uint32 flags;
    // Starts false even when flags contain kDefaultActive; only setActive changes it.
    bool active = false;
};

class AudioBus : public Bus
{
public:
    AudioBus(const char* busName, BusDirection dir, SpeakerArrangement speakers, BusType kind,
             uint32 busFlags)
        : Bus(busName, kAudio, dir, kind, busFlags), arrangement(speakers)
    {}

    SpeakerArrangement getArrangement() const { return arrangement; }
    void setArrangement(SpeakerArrangement speakers) { arrangement = speakers; }
    // Counted from the arrangement on each call, so the two cannot disagree: kStereo gives 2, and
    // after setArrangement(kMono) the answer is 1.
    int32 getChannelCount() const override { return SpeakerArr::getChannelCount(arrangement); }

private:
    SpeakerArrangement arrangement;
};

class EventBus : public Bus
{
public:
    EventBus(const char* busName, BusDirection dir, int32 channels, BusType kind, uint32 busFlags)
        : Bus(busName, kEvent, dir, kind, busFlags), channelCount(channels)
    {}

    int32 getChannelCount() const override { return channelCount; }

private:
    // Fixed at construction, unlike an audio bus's count.
    int32 channelCount;
};

}   // namespace Steinberg::Vst
