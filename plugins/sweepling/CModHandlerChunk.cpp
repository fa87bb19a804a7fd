// The modulation matrix's stored record: writing it and applying it slot by slot.
#include "CModHandler.h"

#include <algorithm>
#include <cstring>

namespace libFX {

// Converts the live slots to the fixed-size record and back. Routings are stored by ID text, not
// by index, and setDataChunk() looks each ID up among the registered records, so sources and
// targets must be registered before a record is applied. The process list is rebuilt after the
// last slot.
CModHandler::mod_data_chunk_t CModHandler::getDataChunk() const
{
    mod_data_chunk_t record;
    // Clears unused slots and padding, and supplies the terminators that the length-limited copies
    // below leave out.
    std::memset(&record, 0, sizeof(record));
    record.slotCount = std::clamp(mSlotCount, 1, kMaxSlots);
    record.enabled = mSwitchedOff.load(std::memory_order_relaxed) ? 0 : 1;
    for (int k = 0; k < record.slotCount; ++k) {
        const Slot& slot = mSlots[k];
        mod_slot_record_t& stored = record.slots[k];
        // A slot with only one end assigned is stored like an empty one: no IDs, strength 0, state
        // 1.
        if (slot.source != nullptr && slot.target != nullptr) {
            stored.state = slot.state.load(std::memory_order_relaxed);
            std::memcpy(stored.source, slot.source->id, strnlen(slot.source->id, kModTextSize - 1));
            std::memcpy(stored.target, slot.target->id, strnlen(slot.target->id, kModTextSize - 1));
            stored.strength = mSlotStrength[k].load(std::memory_order_relaxed);
        } else {
            stored.state = 1;
        }
    }
    return record;
}

int CModHandler::findSourceIndex(const char* storedID) const
{
    // An empty ID means nothing was assigned, so it must not match a record whose own ID is empty.
    if (storedID[0] == '\0') {
        return -1;
    }
    for (size_t i = 0; i < mSources.size(); ++i) {
        if (std::strncmp(mSources[i]->record->id, storedID, kModTextSize) == 0) {
            return int(i);
        }
    }
    return -1;
}

int CModHandler::findTargetIndex(const char* storedID) const
{
    if (storedID[0] == '\0') {
        return -1;
    }
    for (size_t i = 0; i < mTargets.size(); ++i) {
        if (std::strncmp(mTargets[i]->record->id, storedID, kModTextSize) == 0) {
            return int(i);
        }
    }
    return -1;
}

void CModHandler::setDataChunk(const mod_data_chunk_t* record)
{
    if (record == nullptr) {
        return;
    }
    mSwitchedOff.store(record->enabled == 0, std::memory_order_relaxed);
    // Keeps the loop inside the array: a stored 0 reads one slot, 99 reads 30.
    const int count = std::clamp(int(record->slotCount), 1, kMaxSlots);
    for (int k = 0; k < count; ++k) {
        const mod_slot_record_t& stored = record->slots[k];
        // Stored texts need not be terminated: compare at most the field's 64 characters.
        char source[kModTextSize + 1] = {};
        char target[kModTextSize + 1] = {};
        std::memcpy(source, stored.source, kModTextSize);
        std::memcpy(target, stored.target, kModTextSize);
        // An ID that is not registered gives -1, which leaves the slot without a source.
        assignSourceToSlot(k, findSourceIndex(source));
        assignTargetToSlot(k, findTargetIndex(target));
        setSlotStrength(k, stored.strength);
        mSlots[k].state.store(stored.state, std::memory_order_relaxed);
    }
    // States were written straight to the atomics, and the list holds active slots only, so it is
    // compiled once they are all in place.
    rebuildProcessList();
}

}   // namespace libFX
