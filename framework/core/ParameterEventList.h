// The queue of parameter changes with sample offsets that a block applies at the right sample.
#pragma once

#include "CriticalSection.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tarsis {

class ParameterProperty;

struct ParameterSetEvent
{
    int64_t sampleOffset = 0;   // relative to the start of the current sub-block
    float plainValue = 0.0f;
    float normalizedValue = 0.0f;
    ParameterProperty* parameter = nullptr;   // null once applied

    bool isPending() const { return parameter != nullptr; }
};

// At most one pending event per parameter. Shared between threads: some adapters add events on
// whatever thread the host sets a parameter on, while the audio thread prepares, applies and
// clears. Every operation takes the list's own (recursive) lock for a short pass over the few
// events of one block; getLock() lets the instance hold it across a whole pass. Clearing keeps
// the storage, so the audio thread allocates only when a block carries more events than any
// before it (room for kReservedEvents is made up front).
class ParameterEventList
{
public:
    static constexpr size_t kReservedEvents = 128;

    ParameterEventList();

    int getNumEvents() const { return static_cast<int>(mEvents.size()); }
    ParameterSetEvent* getEvent(int index) { return &mEvents[static_cast<size_t>(index)]; }

    // Replaces the offset and values of the last event of the same parameter (which keeps its
    // place), or appends the event.
    void addEvent(ParameterSetEvent event);
    // all: drop everything; otherwise keep the pending events in their order.
    void clear(bool all);
    // Frees the storage (instance destruction); not for the audio thread.
    void release();

    Core::Threads::CriticalSection& getLock() { return mLock; }

private:
    std::vector<ParameterSetEvent> mEvents;
    Core::Threads::CriticalSection mLock;
};

}   // namespace Tarsis
