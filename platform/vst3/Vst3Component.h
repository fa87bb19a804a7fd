// IComponent: the processing side's buses, activation and state, with BusInfo and its enums.
#pragma once

#include "Vst3Factory.h"
#include "Vst3Strings.h"

namespace Steinberg {

// Describes buses and the component calls that list and switch them, in the exact memory form a
// separately built host expects. A bus is addressed by media type, direction and index, and
// BusInfo carries its description back. Speaker arrangements are bit masks with one bit per
// speaker, so a channel count is a count of bits.
class IBStream;

namespace Vst {

using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using SpeakerArrangement = uint64;
using Speaker = uint64;

enum MediaTypes : MediaType
{
    kAudio = 0,
    kEvent = 1,
};

enum BusDirections : BusDirection
{
    kInput = 0,
    kOutput = 1,
};

enum BusTypes : BusType
{
    kMain = 0,
    kAux = 1,
};

namespace SpeakerArr {
constexpr SpeakerArrangement kEmpty = 0;
constexpr SpeakerArrangement kMono = 1ull << 19;   // the centre speaker
constexpr SpeakerArrangement kStereo = 0x3;        // left and right

// The number of speakers (channels) of an arrangement.
constexpr int32 getChannelCount(SpeakerArrangement arrangement)
{
    int32 count = 0;
    // Each round clears the lowest set bit, so the loop runs once per speaker: 0x3 becomes 0x2,
    // then 0, giving 2. kEmpty gives 0.
    for (; arrangement != 0; arrangement &= arrangement - 1) {
        ++count;
    }
    return count;
}
}   // namespace SpeakerArr

struct BusInfo
{
    enum BusFlags : uint32
    {
        kDefaultActive = 1 << 0,
        kIsControlVoltage = 1 << 1,
    };
    MediaType mediaType;
    BusDirection direction;
    int32 channelCount;
    String128 name;
    BusType busType;
    uint32 flags;
};
// Three 4-byte fields put name at 12, its 256 bytes end at 268, and two more fields reach 276. Any
// other layout would make hosts read the wrong bytes.
static_assert(sizeof(BusInfo) == 276);
static_assert(offsetof(BusInfo, name) == 12 && offsetof(BusInfo, busType) == 268);
static_assert(offsetof(BusInfo, flags) == 272);

struct RoutingInfo
{
    MediaType mediaType;
    int32 busIndex;
    int32 channel;
};
static_assert(sizeof(RoutingInfo) == 12);

// Main thread, between initialize and terminate.
class IComponent : public IPluginBase
{
public:
    // Declaration order fixes the vtable slots that hosts call through, so methods must not be
    // moved or inserted.
    virtual tresult PLUGIN_API getControllerClassId(TUID classId) = 0;
    virtual tresult PLUGIN_API setIoMode(IoMode mode) = 0;
    virtual int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) = 0;
    virtual tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) = 0;
    virtual tresult PLUGIN_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
    virtual tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
    virtual tresult PLUGIN_API setActive(TBool state) = 0;
    virtual tresult PLUGIN_API setState(IBStream* state) = 0;
    virtual tresult PLUGIN_API getState(IBStream* state) = 0;

    TARSIS_VST3_IID(IComponent, 0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
};

}   // namespace Vst
}   // namespace Steinberg
