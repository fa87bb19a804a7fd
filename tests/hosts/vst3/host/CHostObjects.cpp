// Host-side objects of the VST 3 test host.
#include "CHostObjects.h"

#include <algorithm>
#include <cstring>

namespace TarsisTestHost {

namespace {

// Implements the objects a VST 3 plug-in gets from its host: a byte stream, parameter changes, an
// event list, the component handler and the host application. This template is their common
// queryInterface: it hands out the object, with a reference added, for its own interface or
// FUnknown, and writes null for other ids. A test fills streams and lists that the plug-in then
// reads by position or index, and what the plug-in reports to the handler collects in calls for
// the test to inspect.
template <class I, class T> tresult answer(T* object, const TUID iid, void** obj)
{
    if (obj == nullptr) {
        return kInvalidArgument;
    }
    if (iidEqual(iid, I::iid.bytes) || iidEqual(iid, FUnknown::iid.bytes)) {
        object->addRef();
        *obj = static_cast<I*>(object);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

}   // namespace

// With sizeKnown false the stream refuses seeks relative to its end, like a host stream that
// cannot tell its length.
CMemoryStream::CMemoryStream(std::vector<uint8_t> bytes, bool sizeKnown)
    : mBytes(std::move(bytes)), mSizeKnown(sizeKnown)
{}

tresult PLUGIN_API CMemoryStream::queryInterface(const TUID iid, void** obj)
{
    return answer<IBStream>(this, iid, obj);
}

tresult PLUGIN_API CMemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    // A null buffer is accepted as long as no bytes are asked for.
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) {
        return kInvalidArgument;
    }
    // seek() may have moved past the end. The min() keeps the unsigned subtraction from wrapping:
    // with 10 bytes and position 15 it gives 0.
    const std::size_t available = mBytes.size() - std::min(mPosition, mBytes.size());
    const std::size_t count = std::min<std::size_t>(available, static_cast<std::size_t>(numBytes));
    if (count > 0) {
        std::memcpy(buffer, mBytes.data() + mPosition, count);
    }
    mPosition += count;
    if (numBytesRead != nullptr) {
        *numBytesRead = static_cast<int32>(count);
    }
    // A short read is still a success. With 10 bytes, position 8 and 4 requested, 2 are copied,
    // and only numBytesRead tells the caller so.
    return kResultOk;
}

tresult PLUGIN_API CMemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) {
        return kInvalidArgument;
    }
    std::size_t count = static_cast<std::size_t>(numBytes);
    // Simulates a stream that fills up. With limit 10, position 8 and 4 bytes to write, count
    // drops to 2; at or beyond the limit it becomes 0.
    if (mPosition + count > mWriteLimit) {
        count = mWriteLimit > mPosition ? mWriteLimit - mPosition : 0;
    }
    if (mPosition + count > mBytes.size()) {
        // Writing after a seek past the end fills the gap with zeros: 4 bytes stored, position 6
        // and 2 written give 8 bytes, with bytes 4 and 5 zero.
        mBytes.resize(mPosition + count);
    }
    if (count > 0) {
        std::memcpy(mBytes.data() + mPosition, buffer, count);
    }
    mPosition += count;
    if (numBytesWritten != nullptr) {
        *numBytesWritten = static_cast<int32>(count);
    }
    // The part that fitted stays stored and the position has moved, even when the result is
    // kResultFalse.
    return count == static_cast<std::size_t>(numBytes) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API CMemoryStream::seek(int64 pos, int32 mode, int64* result)
{
    int64 base = 0;
    if (mode == kIBSeekCur) {
        base = static_cast<int64>(mPosition);
    } else if (mode == kIBSeekEnd) {
        if (!mSizeKnown) {
            return kNotImplemented;
        }
        base = static_cast<int64>(mBytes.size());
    } else if (mode != kIBSeekSet) {
        return kInvalidArgument;
    }
    // Checked before mPosition changes, so a refused seek leaves the position as it was. Targets
    // beyond the end are allowed.
    if (base + pos < 0) {
        return kInvalidArgument;
    }
    mPosition = static_cast<std::size_t>(base + pos);
    if (result != nullptr) {
        *result = static_cast<int64>(mPosition);
    }
    return kResultOk;
}

tresult PLUGIN_API CMemoryStream::tell(int64* pos)
{
    if (pos == nullptr) {
        return kInvalidArgument;
    }
    *pos = static_cast<int64>(mPosition);
    return kResultOk;
}

tresult PLUGIN_API CParamValueQueue::queryInterface(const TUID iid, void** obj)
{
    return answer<IParamValueQueue>(this, iid, obj);
}

tresult PLUGIN_API CParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= getPointCount()) {
        return kInvalidArgument;
    }
    sampleOffset = mPoints[static_cast<std::size_t>(index)].offset;
    value = mPoints[static_cast<std::size_t>(index)].value;
    return kResultOk;
}

tresult PLUGIN_API CParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    // Points keep the order in which they are added; nothing sorts them by offset or merges equal
    // offsets, so the caller decides the order.
    mPoints.push_back({sampleOffset, value});
    index = getPointCount() - 1;
    return kResultOk;
}

CParameterChanges::~CParameterChanges()
{
    clear();
}

tresult PLUGIN_API CParameterChanges::queryInterface(const TUID iid, void** obj)
{
    return answer<IParameterChanges>(this, iid, obj);
}

IParamValueQueue* PLUGIN_API CParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= getParameterCount()) {
        return nullptr;
    }
    return mQueues[static_cast<std::size_t>(index)];
}

IParamValueQueue* PLUGIN_API CParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    // Each parameter id has one queue. Adding the same id at offsets 0 and 100 gives one queue
    // with two points, not two queues.
    for (std::size_t i = 0; i < mQueues.size(); ++i) {
        if (mQueues[i]->getParameterId() == id) {
            index = static_cast<int32>(i);
            return mQueues[i];
        }
    }
    // The list owns the queue until clear() deletes it.
    mQueues.push_back(new CParamValueQueue(id));
    index = getParameterCount() - 1;
    return mQueues.back();
}

void CParameterChanges::add(ParamID id, int32 offset, ParamValue value)
{
    int32 index = 0;
    // index first receives the queue's position and then the point's; neither is needed here.
    addParameterData(id, index)->addPoint(offset, value, index);
}

void CParameterChanges::clear()
{
    for (CParamValueQueue* queue : mQueues) {
        // Deleted directly, so queue pointers handed out by getParameterData() or
        // addParameterData() are invalid afterwards.
        delete queue;
    }
    mQueues.clear();
}

tresult PLUGIN_API CEventList::queryInterface(const TUID iid, void** obj)
{
    return answer<IEventList>(this, iid, obj);
}

tresult PLUGIN_API CEventList::getEvent(int32 index, Event& e)
{
    if (index < 0 || index >= getEventCount()) {
        return kInvalidArgument;
    }
    e = mEvents[static_cast<std::size_t>(index)];
    return kResultOk;
}

tresult PLUGIN_API CEventList::addEvent(Event& e)
{
    // Stores a copy, so the caller may reuse its event for the next call.
    mEvents.push_back(e);
    return kResultOk;
}

tresult PLUGIN_API CComponentHandler::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr) {
        return kInvalidArgument;
    }
    // Handled apart because answer() knows only one interface besides FUnknown, and the caller
    // needs the pointer to this particular base.
    if (iidEqual(iid, IUnitHandler::iid.bytes)) {
        addRef();
        *obj = static_cast<IUnitHandler*>(this);
        return kResultOk;
    }
    if (runLoop != nullptr && iidEqual(iid, Linux::IRunLoop::iid.bytes)) {
        // The reference goes to the run loop, since that is the object handed out. Without a run
        // loop the request falls through to answer(), which reports kNoInterface.
        runLoop->addRef();
        *obj = runLoop;
        return kResultOk;
    }
    return answer<IComponentHandler>(this, iid, obj);
}

tresult PLUGIN_API CComponentHandler::beginEdit(ParamID id)
{
    // Calls without a value store 0.0, so begin, perform and end share one record type and their
    // order can be checked.
    calls.push_back({"begin", id, 0.0});
    return kResultOk;
}

tresult PLUGIN_API CComponentHandler::performEdit(ParamID id, ParamValue valueNormalized)
{
    calls.push_back({"perform", id, valueNormalized});
    return kResultOk;
}

tresult PLUGIN_API CComponentHandler::endEdit(ParamID id)
{
    calls.push_back({"end", id, 0.0});
    return kResultOk;
}

tresult PLUGIN_API CComponentHandler::restartComponent(int32 flags)
{
    // The flags take the place of the id in the record.
    calls.push_back({"restart", flags, 0.0});
    return kResultOk;
}

tresult PLUGIN_API CComponentHandler::notifyUnitSelection(UnitID unitId)
{
    calls.push_back({"unit", unitId, 0.0});
    return kResultOk;
}

tresult PLUGIN_API CComponentHandler::notifyProgramListChange(ProgramListID listId, int32 programIndex)
{
    // The list id is stored as the id and the program index as the value, converted to double.
    calls.push_back({"programList", listId, static_cast<double>(programIndex)});
    return kResultOk;
}

tresult PLUGIN_API CHostApplication::queryInterface(const TUID iid, void** obj)
{
    // A null obj skips this branch and is rejected by answer() with kInvalidArgument.
    if (obj != nullptr && runLoop != nullptr && iidEqual(iid, Linux::IRunLoop::iid.bytes)) {
        runLoop->addRef();
        *obj = runLoop;
        return kResultOk;
    }
    return answer<IHostApplication>(this, iid, obj);
}

tresult PLUGIN_API CHostApplication::getName(String128 name)
{
    utf8ToString128("Tarsis Test Host", name);
    return kResultOk;
}

tresult PLUGIN_API CHostApplication::createInstance(TUID, TUID, void** obj)
{
    // This host creates no objects. Clearing the pointer keeps a caller that ignores the result
    // from using an uninitialised one.
    if (obj != nullptr) {
        *obj = nullptr;
    }
    return kNotImplemented;
}

}   // namespace TarsisTestHost
