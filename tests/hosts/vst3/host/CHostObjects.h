// The host-side objects our VST 3 test host hands to a plug-in: stream, parameter
// changes, event list, component handler and application context.
#pragma once

#include "Vst3Host.h"
#include "Vst3Processor.h"
#include "Vst3RunLoop.h"
#include "Vst3Stream.h"
#include "Vst3Units.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace TarsisTestHost {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Reference counting for host objects that live on the test's stack or in a
// fixture: the count is kept so tests can check that a plug-in gave back every
// reference it took, but nothing is deleted.
template <class... Interfaces> class CHostObject : public Interfaces...
{
public:
    virtual ~CHostObject() = default;

    uint32 PLUGIN_API addRef() override { return ++mReferences; }
    uint32 PLUGIN_API release() override { return --mReferences; }
    uint32 references() const { return mReferences; }

protected:
    std::atomic<uint32> mReferences{1};
};

// A byte stream over a vector. With sizeKnown false, seeking relative to the
// end is refused, as some hosts' streams do.
class CMemoryStream : public CHostObject<IBStream>
{
public:
    CMemoryStream() = default;
    explicit CMemoryStream(std::vector<uint8_t> bytes, bool sizeKnown = true);

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override;
    tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
    tresult PLUGIN_API seek(int64 pos, int32 mode, int64* result) override;
    tresult PLUGIN_API tell(int64* pos) override;

    const std::vector<uint8_t>& bytes() const { return mBytes; }
    void rewind() { mPosition = 0; }
    // Every write fails after this many bytes were written (a full disk).
    void failWritesAfter(std::size_t bytes) { mWriteLimit = bytes; }

private:
    std::vector<uint8_t> mBytes;
    std::size_t mPosition = 0;
    std::size_t mWriteLimit = SIZE_MAX;
    bool mSizeKnown = true;
};

class CParamValueQueue : public CHostObject<IParamValueQueue>
{
public:
    explicit CParamValueQueue(ParamID id) : mId(id) {}

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    ParamID PLUGIN_API getParameterId() override { return mId; }
    int32 PLUGIN_API getPointCount() override { return static_cast<int32>(mPoints.size()); }
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
    tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32& index) override;

private:
    struct Point
    {
        int32 offset;
        ParamValue value;
    };
    ParamID mId;
    std::vector<Point> mPoints;
};

// The automation of one block: queues by parameter.
class CParameterChanges : public CHostObject<IParameterChanges>
{
public:
    CParameterChanges() = default;
    CParameterChanges(const CParameterChanges&) = delete;
    CParameterChanges& operator=(const CParameterChanges&) = delete;
    ~CParameterChanges();

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    int32 PLUGIN_API getParameterCount() override { return static_cast<int32>(mQueues.size()); }
    IParamValueQueue* PLUGIN_API getParameterData(int32 index) override;
    IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) override;

    // Test shorthand: one point for a parameter.
    void add(ParamID id, int32 offset, ParamValue value);
    void clear();

private:
    std::vector<CParamValueQueue*> mQueues;
};

class CEventList : public CHostObject<IEventList>
{
public:
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    int32 PLUGIN_API getEventCount() override { return static_cast<int32>(mEvents.size()); }
    tresult PLUGIN_API getEvent(int32 index, Event& e) override;
    tresult PLUGIN_API addEvent(Event& e) override;

private:
    std::vector<Event> mEvents;
};

// The host's component handler; also answers IUnitHandler, and the run loop when one is set (as
// some Linux hosts offer theirs there). Records every call.
class CComponentHandler : public CHostObject<IComponentHandler, IUnitHandler>
{
public:
    Linux::IRunLoop* runLoop = nullptr;   // not owned

    struct Call
    {
        std::string what;   // "begin", "perform", "end", "restart", "unit", "programList"
        int64_t id;
        double value;
    };

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    tresult PLUGIN_API beginEdit(ParamID id) override;
    tresult PLUGIN_API performEdit(ParamID id, ParamValue valueNormalized) override;
    tresult PLUGIN_API endEdit(ParamID id) override;
    tresult PLUGIN_API restartComponent(int32 flags) override;
    tresult PLUGIN_API notifyUnitSelection(UnitID unitId) override;
    tresult PLUGIN_API notifyProgramListChange(ProgramListID listId, int32 programIndex) override;

    std::vector<Call> calls;
};

// The context a host passes to initialize; answers the run loop when one is set (Linux hosts
// that let plug-ins keep timers without an editor).
class CHostApplication : public CHostObject<IHostApplication>
{
public:
    Linux::IRunLoop* runLoop = nullptr;   // not owned

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    tresult PLUGIN_API getName(String128 name) override;
    tresult PLUGIN_API createInstance(TUID cid, TUID iid, void** obj) override;
};

}   // namespace TarsisTestHost
