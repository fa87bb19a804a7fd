// A modulation matrix: up to 30 slots, each routing one source to one target with a strength.
#pragma once

#include "CriticalSection.h"
#include "ModRecords.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace libFX {

class CUndoManager;

// The owner (a DSP engine) registers its sources and targets before processing starts, then calls
// process() once per processing step on the audio thread while holding the process section. The
// matrix writes into every target in use the sum of strength x source value over the active slots
// aiming at it; nothing is clamped or scaled, ranging is the owner's.
//
// Threads: process() on the audio thread under the owner's process section; every other operation
// on the editing thread (editor, chunk loads, defaults). The section guards only the swap of the
// compiled process list, so process() sees either no list or a complete one. Slot states,
// strengths and the whole-matrix switch are atomics the audio thread reads without the lock.
class CModHandler
{
public:
    static constexpr int kMaxSlots = 30;

    struct MOD_SOURCE_LIST_ITEM
    {
        mod_source_t* record;
    };
    struct MOD_TARGET_LIST_ITEM
    {
        mod_target_t* record;
    };
    struct GROUP_LIST_ITEM
    {
        char name[kModTextSize];        // compared over its 64 characters
        std::vector<int32_t> indices;   // source or target indices, in registration order
    };
    using GroupList = std::vector<std::unique_ptr<GROUP_LIST_ITEM>>;

    struct Slot
    {
        int number = 0;
        std::atomic<int32_t> state{1};   // 0 off, any other value on
        mod_source_t* source = nullptr;
        mod_target_t* target = nullptr;
    };

    // The stored form of a matrix: 4088 bytes, little-endian, read through fixed offsets.
    struct mod_slot_record_t
    {
        int32_t state;
        char source[kModTextSize];   // the source's ID, zero-padded
        char target[kModTextSize];
        float strength;
    };
    struct mod_data_chunk_t
    {
        int32_t slotCount;   // 1 .. 30 when written; clamped when read
        int32_t enabled;     // 0 switched off, any other value on
        mod_slot_record_t slots[kMaxSlots];
    };

    // slots: the slot count to start with (1..30). strengthTargets registers 30 extra targets
    // ("MMX_SLOT_%i_STRENGTH") through which one slot can modulate another's strength.
    CModHandler(int slots, CUndoManager* undo, bool strengthTargets);
    ~CModHandler();
    CModHandler(const CModHandler&) = delete;
    CModHandler& operator=(const CModHandler&) = delete;

    // Registration takes ownership of the record. No group name means gNoGroupName. Null records
    // are not registered (null is returned).
    MOD_SOURCE_LIST_ITEM* registerModSource(mod_source_t* source, const char* group);
    MOD_TARGET_LIST_ITEM* registerModTarget(mod_target_t* target, const char* group);
    GROUP_LIST_ITEM* getGroup(GroupList& groups, const char* name, bool create);

    void setProcessCritical(Core::Threads::CriticalSection* section) { mProcessSection = section; }
    void setNumMinSlots(int slots);
    int getNumSlots() const;   // rows the page shows: the slot count plus the spare row

    void clearMatrix();
    void assignSourceToSlot(int slot, int sourceIndex);   // negative: no source
    void assignTargetToSlot(int slot, int targetIndex);   // negative: no target
    void removeLastRowIfEmpty();
    void setSlotActive(int slot, bool on);
    void setSlotStrength(int slot, float strength);
    static void updateSlotStrength(mod_target_t* target);

    const char* getSlotSourceID(int slot) const;
    const char* getSlotSourceName(int slot) const;
    const char* getSlotTargetID(int slot) const;
    const char* getSlotTargetName(int slot) const;

    int getNumSourceGroups() const { return int(mSourceGroups.size()); }
    int getNumTargetGroups() const { return int(mTargetGroups.size()); }
    const GROUP_LIST_ITEM* getSourceGroupName(int group) const;
    const GROUP_LIST_ITEM* getTargetGroupName(int group) const;
    int getSourceGroupItemCount(int group) const;
    int getTargetGroupItemCount(int group) const;
    const char* getSourceGroupItemName(int group, int item) const;
    const char* getTargetGroupItemName(int group, int item) const;
    const char* getSourceGroupItemID(int group, int item) const;
    const char* getTargetGroupItemID(int group, int item) const;
    int getSourceIndex(int group, int item) const;
    int getTargetIndex(int group, int item) const;

    // Audio thread, under the process section: see the class comment. Allocates nothing.
    void process(int frames);
    // Editing thread, only once processing has stopped: drops the list and every record.
    void shutDown();

    mod_data_chunk_t getDataChunk() const;
    void setDataChunk(const mod_data_chunk_t* record);

    int getSlotCount() const { return mSlotCount; }
    float getStrengthInForce(int slot) const;

    // Read and flipped directly by the matrix page.
    Slot mSlots[kMaxSlots];
    std::atomic<float> mSlotStrength[kMaxSlots];
    std::atomic<bool> mSwitchedOff{false};

private:
    struct ProcessEntry
    {
        mod_source_t* source;
        mod_target_t* target;
        const std::atomic<float>* strength;
    };
    // The compiled form process() walks: active slots, then the distinct records with callbacks.
    struct ProcessList
    {
        ProcessEntry entries[kMaxSlots];
        int entryCount = 0;
        mod_source_t* sourceCallbacks[kMaxSlots];
        int sourceCallbackCount = 0;
        mod_target_t* targetCallbacks[kMaxSlots];
        int targetCallbackCount = 0;
    };

    bool isSlotActive(const Slot& slot) const;
    void rebuildProcessList();
    void removeProcessList();
    void applySlotCountRules(int slot);
    void releaseTarget(mod_target_t* target);
    void releaseRecords();
    int findSourceIndex(const char* storedID) const;
    int findTargetIndex(const char* storedID) const;
    const GROUP_LIST_ITEM* groupAt(const GroupList& groups, int group) const;
    int indexInGroup(const GroupList& groups, int group, int item) const;
    void enterSection();
    void leaveSection();

    CUndoManager* mUndoManager;   // kept for the owner
    int mMinSlots;
    std::atomic<ProcessList*> mProcessList{nullptr};
    Core::Threads::CriticalSection* mProcessSection = nullptr;
    std::vector<std::unique_ptr<MOD_SOURCE_LIST_ITEM>> mSources;
    std::vector<std::unique_ptr<MOD_TARGET_LIST_ITEM>> mTargets;
    GroupList mSourceGroups;
    GroupList mTargetGroups;
    float mStrengthModulation[kMaxSlots] = {};
    std::atomic<float> mStrengthInForce[kMaxSlots];
    int mSlotCount;
};

}   // namespace libFX
