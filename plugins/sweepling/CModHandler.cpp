// Modulation matrix: registration, slot editing, the process list and the audio-thread step.
// The stored record is read and written in CModHandlerChunk.cpp.
#include "CModHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace libFX {

namespace {
constexpr const char* kEmptyID = "empty";

// A slot is free in two ways: its pointer is null, or it names the built-in "empty" record. This
// tells only the second, so callers test for null first.
bool isReal(const char* id)
{
    return std::strncmp(id, kEmptyID, kModTextSize) != 0;
}

float clampStrength(float sum)
{
    // A stored strength that is not a number would put NaN into every target it reaches.
    if (std::isnan(sum)) {
        return 0.0f;
    }
    // Example: a strength of 0.8 with a modulation of 0.5 gives 1.3, which is held at 1.
    return sum <= -1.0f ? -1.0f : std::min(1.0f, sum);
}
}   // namespace

// The effect chunk stores the matrix record as raw bytes of this size. A changed field would make
// saved matrices unreadable, so the build stops instead.
static_assert(sizeof(CModHandler::mod_slot_record_t) == 136, "stored slot record layout");
static_assert(sizeof(CModHandler::mod_data_chunk_t) == 4088, "stored matrix record layout");

CModHandler::CModHandler(int slots, CUndoManager* undo, bool strengthTargets)
    : mUndoManager(undo), mMinSlots(std::clamp(slots, 1, kMaxSlots)),
      mSlotCount(std::clamp(slots, 1, kMaxSlots))
{
    for (int i = 0; i < kMaxSlots; ++i) {
        mSlots[i].number = i;
        mSlotStrength[i].store(0.0f, std::memory_order_relaxed);
        mStrengthInForce[i].store(0.0f, std::memory_order_relaxed);
    }
    // Gives process an empty list from the start; nothing is registered or assigned yet.
    rebuildProcessList();
    // Registered first, so index 0 is the "empty" entry among the sources, and likewise among the
    // targets below.
    registerModSource(createModSourceInfo(kEmptyID, "---", nullptr, nullptr, 0, nullptr), gNoGroupName);
    // The built-in empty target has no value: it is registered directly, the factory insists on one.
    mod_target_t* empty = new mod_target_t{};
    std::strcpy(empty->id, kEmptyID);
    std::strcpy(empty->name, "---");
    registerModTarget(empty, gNoGroupName);
    // Makes the strength of each slot a target itself. The record carries this matrix and the slot
    // number, from which updateSlotStrength finds what to change.
    if (strengthTargets) {
        const char* group = gModMatrixGroupName != nullptr ? gModMatrixGroupName : gNoGroupName;
        for (int i = 0; i < kMaxSlots; ++i) {
            char id[kModTextSize];
            char name[kModTextSize];
            std::snprintf(id, sizeof(id), "MMX_SLOT_%i_STRENGTH", i);
            std::snprintf(name, sizeof(name), "Slot %i Strength", i);
            registerModTarget(createModTarget(id, name, &mStrengthModulation[i], this, i, updateSlotStrength),
                              group);
        }
    }
}

CModHandler::~CModHandler()
{
    // The list goes first because its entries point at the records deleted next.
    removeProcessList();
    releaseRecords();
}

CModHandler::MOD_SOURCE_LIST_ITEM* CModHandler::registerModSource(mod_source_t* source, const char* group)
{
    if (source == nullptr) {
        return nullptr;
    }
    // The matrix now owns the record and deletes it in releaseRecords. Each item is allocated by
    // itself, so the returned pointer stays good when the vector grows.
    mSources.push_back(std::make_unique<MOD_SOURCE_LIST_ITEM>(MOD_SOURCE_LIST_ITEM{source}));
    // The group keeps the index into mSources, not a pointer. Items are only ever appended until
    // all are released together, so an index keeps its meaning.
    getGroup(mSourceGroups, group != nullptr ? group : gNoGroupName, true)
        ->indices.push_back(int32_t(mSources.size() - 1));
    return mSources.back().get();
}

CModHandler::MOD_TARGET_LIST_ITEM* CModHandler::registerModTarget(mod_target_t* target, const char* group)
{
    if (target == nullptr) {
        return nullptr;
    }
    mTargets.push_back(std::make_unique<MOD_TARGET_LIST_ITEM>(MOD_TARGET_LIST_ITEM{target}));
    getGroup(mTargetGroups, group != nullptr ? group : gNoGroupName, true)
        ->indices.push_back(int32_t(mTargets.size() - 1));
    return mTargets.back().get();
}

CModHandler::GROUP_LIST_ITEM* CModHandler::getGroup(GroupList& groups, const char* name, bool create)
{
    if (name == nullptr) {
        name = gNoGroupName;
    }
    for (auto& group : groups) {
        if (std::strncmp(group->name, name, kModTextSize) == 0) {
            return group.get();
        }
    }
    if (!create) {
        return nullptr;
    }
    auto group = std::make_unique<GROUP_LIST_ITEM>();
    std::memset(group->name, 0, sizeof(group->name));
    // A longer name is cut; the zeros written before supply the terminator.
    std::strncpy(group->name, name, kModTextSize - 1);
    groups.push_back(std::move(group));
    return groups.back().get();
}

void CModHandler::setNumMinSlots(int slots)
{
    mMinSlots = std::clamp(slots, 1, kMaxSlots);
}

int CModHandler::getNumSlots() const
{
    // One row more than are in use, so that there is a free one to assign to: with 4 in use it is
    // 5. At kMaxSlots no row is added.
    return std::clamp(mSlotCount + 1, 1, kMaxSlots);
}

void CModHandler::clearMatrix()
{
    for (Slot& slot : mSlots) {
        // Done while the slots still know their targets. Once the pointers are gone, a target
        // would keep its last modulation.
        if (slot.target != nullptr && slot.target->value != nullptr) {
            *slot.target->value = 0.0f;
        }
    }
    for (int i = 0; i < kMaxSlots; ++i) {
        setSlotStrength(i, 0.0f);
        mSlots[i].state.store(1, std::memory_order_relaxed);
        mSlots[i].source = nullptr;
        mSlots[i].target = nullptr;
    }
    rebuildProcessList();
}

void CModHandler::assignSourceToSlot(int slot, int sourceIndex)
{
    if (slot < 0 || slot >= kMaxSlots) {
        return;
    }
    const bool valid = sourceIndex >= 0 && sourceIndex < int(mSources.size());
    // An index out of range, such as the -1 of getSourceIndex, frees the slot's source.
    mSlots[slot].source = valid ? mSources[sourceIndex]->record : nullptr;
    applySlotCountRules(slot);
}

void CModHandler::assignTargetToSlot(int slot, int targetIndex)
{
    if (slot < 0 || slot >= kMaxSlots) {
        return;
    }
    mod_target_t* previous = mSlots[slot].target;
    const bool valid = targetIndex >= 0 && targetIndex < int(mTargets.size());
    mSlots[slot].target = valid ? mTargets[targetIndex]->record : nullptr;
    applySlotCountRules(slot);
    // Only after the list was rebuilt without this slot's old target, or the next step could write
    // to it again. If another slot still uses that target, the next step computes its value anew.
    if (previous != nullptr) {
        releaseTarget(previous);
    }
}

void CModHandler::applySlotCountRules(int slot)
{
    // Assigning to the spare row takes it into use: with 4 rows, slot 4 makes it 5. If the
    // assignment left the row empty, the next call takes it away again.
    if (slot == mSlotCount && mSlotCount < kMaxSlots) {
        ++mSlotCount;
    }
    removeLastRowIfEmpty();
    rebuildProcessList();
}

void CModHandler::removeLastRowIfEmpty()
{
    // Takes away at most one row per call, and never goes below the minimum or below one row.
    if (mSlotCount < 2 || mSlotCount <= mMinSlots) {
        return;
    }
    const Slot& last = mSlots[mSlotCount - 1];
    const bool hasSource = last.source != nullptr && isReal(last.source->id);
    const bool hasTarget = last.target != nullptr && isReal(last.target->id);
    if (!hasSource && !hasTarget) {
        --mSlotCount;
    }
}

void CModHandler::setSlotActive(int slot, bool on)
{
    if (slot < 0 || slot >= kMaxSlots) {
        return;
    }
    mSlots[slot].state.store(on ? 1 : 0, std::memory_order_relaxed);
    // Rebuilt before the target is released, for the same reason as in assignTargetToSlot.
    rebuildProcessList();
    if (!on && mSlots[slot].target != nullptr) {
        releaseTarget(mSlots[slot].target);
    }
}

void CModHandler::setSlotStrength(int slot, float strength)
{
    if (slot < 0 || slot >= kMaxSlots) {
        return;
    }
    // The set strength is kept unclamped and without modulation, because updateSlotStrength adds
    // each new modulation to it. The process list points at the strength in force, so no rebuild
    // is needed.
    mSlotStrength[slot].store(strength, std::memory_order_relaxed);
    mStrengthInForce[slot].store(clampStrength(strength + mStrengthModulation[slot]),
                                 std::memory_order_relaxed);
}

// Runs as a target callback at the end of process, so a modulated strength takes effect in the
// next step. releaseTarget calls it too, with the value already at 0, which brings back the plain
// strength.
void CModHandler::updateSlotStrength(mod_target_t* target)
{
    if (target == nullptr || target->userData == nullptr || target->value == nullptr) {
        return;
    }
    CModHandler* matrix = static_cast<CModHandler*>(target->userData);
    const int slot = target->tag;
    if (slot < 0 || slot >= kMaxSlots) {
        return;
    }
    const float modulation = std::clamp(*target->value, -1.0f, 1.0f);
    // Example: a set strength of 0.5 and a modulation of 0.3 put 0.8 in force.
    const float sum = modulation + matrix->mSlotStrength[slot].load(std::memory_order_relaxed);
    matrix->mStrengthInForce[slot].store(clampStrength(sum), std::memory_order_relaxed);
}

float CModHandler::getStrengthInForce(int slot) const
{
    return slot >= 0 && slot < kMaxSlots ? mStrengthInForce[slot].load(std::memory_order_relaxed) : 0.0f;
}

const char* CModHandler::getSlotSourceID(int slot) const
{
    return slot >= 0 && slot < kMaxSlots && mSlots[slot].source != nullptr ? mSlots[slot].source->id : "";
}

const char* CModHandler::getSlotSourceName(int slot) const
{
    return slot >= 0 && slot < kMaxSlots && mSlots[slot].source != nullptr ? mSlots[slot].source->name : "";
}

const char* CModHandler::getSlotTargetID(int slot) const
{
    return slot >= 0 && slot < kMaxSlots && mSlots[slot].target != nullptr ? mSlots[slot].target->id : "";
}

const char* CModHandler::getSlotTargetName(int slot) const
{
    return slot >= 0 && slot < kMaxSlots && mSlots[slot].target != nullptr ? mSlots[slot].target->name : "";
}

const CModHandler::GROUP_LIST_ITEM* CModHandler::groupAt(const GroupList& groups, int group) const
{
    return group >= 0 && group < int(groups.size()) ? groups[group].get() : nullptr;
}

// Turns a position within a group into the index that assignSourceToSlot and assignTargetToSlot
// take. A group or item that does not exist gives -1.
int CModHandler::indexInGroup(const GroupList& groups, int group, int item) const
{
    const GROUP_LIST_ITEM* found = groupAt(groups, group);
    if (found == nullptr || item < 0 || item >= int(found->indices.size())) {
        return -1;
    }
    return found->indices[item];
}

const CModHandler::GROUP_LIST_ITEM* CModHandler::getSourceGroupName(int group) const
{
    return groupAt(mSourceGroups, group);
}

const CModHandler::GROUP_LIST_ITEM* CModHandler::getTargetGroupName(int group) const
{
    return groupAt(mTargetGroups, group);
}

int CModHandler::getSourceGroupItemCount(int group) const
{
    const GROUP_LIST_ITEM* found = groupAt(mSourceGroups, group);
    return found != nullptr ? int(found->indices.size()) : 0;
}

int CModHandler::getTargetGroupItemCount(int group) const
{
    const GROUP_LIST_ITEM* found = groupAt(mTargetGroups, group);
    return found != nullptr ? int(found->indices.size()) : 0;
}

int CModHandler::getSourceIndex(int group, int item) const
{
    return indexInGroup(mSourceGroups, group, item);
}

int CModHandler::getTargetIndex(int group, int item) const
{
    return indexInGroup(mTargetGroups, group, item);
}

const char* CModHandler::getSourceGroupItemName(int group, int item) const
{
    const int index = getSourceIndex(group, item);
    // Null for a missing item, unlike the slot getters above, which return an empty text.
    return index >= 0 && index < int(mSources.size()) ? mSources[index]->record->name : nullptr;
}

const char* CModHandler::getSourceGroupItemID(int group, int item) const
{
    const int index = getSourceIndex(group, item);
    return index >= 0 && index < int(mSources.size()) ? mSources[index]->record->id : nullptr;
}

const char* CModHandler::getTargetGroupItemName(int group, int item) const
{
    const int index = getTargetIndex(group, item);
    return index >= 0 && index < int(mTargets.size()) ? mTargets[index]->record->name : nullptr;
}

const char* CModHandler::getTargetGroupItemID(int group, int item) const
{
    const int index = getTargetIndex(group, item);
    return index >= 0 && index < int(mTargets.size()) ? mTargets[index]->record->id : nullptr;
}

bool CModHandler::isSlotActive(const Slot& slot) const
{
    // The null tests have to stand before isReal, which reads the ID.
    return slot.number < mSlotCount && slot.source != nullptr && slot.target != nullptr &&
           slot.state.load(std::memory_order_relaxed) != 0 && isReal(slot.source->id) &&
           isReal(slot.target->id);
}

void CModHandler::enterSection()
{
    // The section is optional; without one, entering and leaving do nothing.
    if (mProcessSection != nullptr) {
        mProcessSection->enter();
    }
}

void CModHandler::leaveSection()
{
    if (mProcessSection != nullptr) {
        mProcessSection->leave();
    }
}

void CModHandler::removeProcessList()
{
    enterSection();
    // Only the swap happens inside the section. The delete waits until after it, so the section is
    // held as briefly as possible.
    ProcessList* old = mProcessList.exchange(nullptr);
    leaveSection();
    delete old;
}

// Has to follow each change to a slot's source, target or active state, and to the slot count:
// process works from this list alone and does not look at the slots.
void CModHandler::rebuildProcessList()
{
    removeProcessList();
    // Built outside the section: the audio thread meanwhile finds no list and does nothing.
    ProcessList* list = new ProcessList{};
    for (int i = 0; i < mSlotCount && i < kMaxSlots; ++i) {
        const Slot& slot = mSlots[i];
        if (!isSlotActive(slot)) {
            continue;
        }
        // Holds the address of the strength, so a later change reaches the audio thread through
        // the same list.
        list->entries[list->entryCount++] = ProcessEntry{slot.source, slot.target, &mStrengthInForce[i]};
        // A source feeding several slots is entered once. Called twice in a step, its callback
        // would be told of the same frames twice.
        if (slot.source->callback != nullptr &&
            std::find(list->sourceCallbacks, list->sourceCallbacks + list->sourceCallbackCount,
                      slot.source) == list->sourceCallbacks + list->sourceCallbackCount) {
            list->sourceCallbacks[list->sourceCallbackCount++] = slot.source;
        }
        if (slot.target->callback != nullptr &&
            std::find(list->targetCallbacks, list->targetCallbacks + list->targetCallbackCount,
                      slot.target) == list->targetCallbacks + list->targetCallbackCount) {
            list->targetCallbacks[list->targetCallbackCount++] = slot.target;
        }
    }
    enterSection();
    mProcessList.store(list);
    leaveSection();
}

// Sets a target that a slot has given up to no modulation and lets its callback pass that on,
// since process may not visit it again.
void CModHandler::releaseTarget(mod_target_t* target)
{
    if (target->value != nullptr) {
        *target->value = 0.0f;
    }
    if (target->callback != nullptr) {
        target->callback(target);
    }
}

// One step for a block: the sources bring their values up to date, the targets are cleared, the
// products are summed, and the target callbacks get the sums. Without a list, or switched off,
// nothing is touched and the targets keep their values.
void CModHandler::process(int frames)
{
    const ProcessList* list = mProcessList.load(std::memory_order_acquire);
    if (list == nullptr || mSwitchedOff.load(std::memory_order_relaxed)) {
        return;
    }
    for (int i = 0; i < list->sourceCallbackCount; ++i) {
        list->sourceCallbacks[i]->callback(frames, list->sourceCallbacks[i]->userData);
    }
    if (list->entryCount > 0) {
        // A loop of its own because slots can share a target; clearing it while summing would lose
        // what an earlier slot had added.
        for (int i = 0; i < list->entryCount; ++i) {
            if (list->entries[i].target->value != nullptr) {
                *list->entries[i].target->value = 0.0f;
            }
        }
        for (int i = 0; i < list->entryCount; ++i) {
            const ProcessEntry& entry = list->entries[i];
            if (entry.target->value != nullptr && entry.source->value != nullptr) {
                // Example: two slots on one target, with strength 0.5 on a source at 1 and
                // strength 0.25 on a source at -1, leave 0.5 - 0.25 = 0.25. The sum is not limited
                // here.
                const float product = entry.strength->load(std::memory_order_relaxed) * *entry.source->value;
                *entry.target->value += product;
            }
        }
    }
    // Last, so that a callback sees the finished sum of all slots.
    for (int i = 0; i < list->targetCallbackCount; ++i) {
        list->targetCallbacks[i]->callback(list->targetCallbacks[i]);
    }
}

// Deletes the records and forgets the groups. The process list has to be gone already, because it
// points at the same records.
void CModHandler::releaseRecords()
{
    for (Slot& slot : mSlots) {
        slot.source = nullptr;
        slot.target = nullptr;
    }
    // The list items do not delete their records themselves, so it is done here before the lists
    // are cleared.
    for (auto& item : mSources) {
        delete item->record;
    }
    for (auto& item : mTargets) {
        delete item->record;
    }
    mSources.clear();
    mTargets.clear();
    mSourceGroups.clear();
    mTargetGroups.clear();
}

void CModHandler::shutDown()
{
    // The same steps as in the destructor, which may still follow: it then finds no list and no
    // items, so nothing is deleted twice.
    removeProcessList();
    releaseRecords();
}

}   // namespace libFX
