// The modulation matrix: routing sums, slot-count rules, switches and the stored record.
#include "CModHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

using libFX::CModHandler;

namespace {

// A matrix with two sources ("A", "B") and two targets ("X", "Y") at indices 1 and 2.
struct Rig
{
    // Member order matters here. The matrix works through the addresses of the four floats, and
    // members are destroyed in reverse order, so the matrix goes before the values it points to.
    // Moving a Rig would leave the matrix with the old addresses.
    explicit Rig(int slots = 1, int minimum = 1)
        : matrix(std::make_unique<CModHandler>(slots, nullptr, false))
    {
        matrix->setNumMinSlots(minimum);
        // Index 0 stands for the empty choice, so the first source registered gets 1. Numbering
        // runs on across groups: "B" is 2 although it sits in a group of its own.
        matrix->registerModSource(libFX::createModSourceInfo("A", "Source A", &sourceA, nullptr, -1, nullptr),
                                  nullptr);
        matrix->registerModSource(libFX::createModSourceInfo("B", "Source B", &sourceB, nullptr, -1, nullptr),
                                  "Group");
        matrix->registerModTarget(libFX::createModTarget("X", "Target X", &targetX, nullptr, -1, nullptr),
                                  nullptr);
        matrix->registerModTarget(libFX::createModTarget("Y", "Target Y", &targetY, nullptr, -1, nullptr),
                                  nullptr);
    }

    // The slot may be the spare row just past the used ones. In a one-slot Rig, route(1, ...)
    // turns that row into a used one, which is how the tests get a second slot.
    void route(int slot, int source, int target, float strength)
    {
        matrix->assignSourceToSlot(slot, source);
        matrix->assignTargetToSlot(slot, target);
        matrix->setSlotStrength(slot, strength);
    }

    float sourceA = 0.0f;
    float sourceB = 0.0f;
    float targetX = 0.0f;
    float targetY = 0.0f;
    std::unique_ptr<CModHandler> matrix;
};

}   // namespace

TEST(CModHandlerTest, SlotsAimedAtOneTargetAddUpUnclamped)
{
    struct Case
    {
        float strength1, value1, strength2, value2, expected;
    };
    const Case cases[] = {
        {0.5f, 0.8f, -0.25f, 0.4f, 0.3f},
        {1.0f, 0.9f, 1.0f, 0.9f, 1.8f},   // no clamping of the sum
        {-1.0f, 1.0f, -1.0f, 1.0f, -2.0f},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.route(0, 1, 1, c.strength1);
        rig.route(1, 2, 1, c.strength2);
        rig.sourceA = c.value1;
        rig.sourceB = c.value2;
        rig.matrix->process(64);
        EXPECT_NEAR(rig.targetX, c.expected, 1e-6f);
        // No slot aims at Y, so processing must leave it at its initial zero.
        EXPECT_EQ(rig.targetY, 0.0f);
    }
}

TEST(CModHandlerTest, RowsShownAndSlotCountRules)
{
    // One empty row is shown beyond the used slots, so 1 becomes 2. At 30, the most the matrix
    // holds, there is no room for a spare row.
    EXPECT_EQ(CModHandler(1, nullptr, false).getNumSlots(), 2);
    EXPECT_EQ(CModHandler(30, nullptr, false).getNumSlots(), 30);

    struct Case
    {
        int minimum;
        int countAfterEmptying;
    };
    // Both cases grow from 3 to 4 slots and then empty row 3 again. With a minimum of 2 the count
    // goes back to 3, and with a minimum of 4 it may not fall at all.
    for (const Case c : {Case{2, 3}, Case{4, 4}}) {
        SCOPED_TRACE(c.minimum);
        Rig rig(3, c.minimum);
        EXPECT_EQ(rig.matrix->getSlotCount(), 3);
        rig.matrix->assignSourceToSlot(3, 1);   // the spare row becomes a used row
        EXPECT_EQ(rig.matrix->getSlotCount(), 4);
        rig.matrix->assignSourceToSlot(3, 0);
        rig.matrix->assignTargetToSlot(3, 0);
        EXPECT_EQ(rig.matrix->getSlotCount(), c.countAfterEmptying);
    }
}

TEST(CModHandlerTest, SwitchingOffSlotsAndTheMatrix)
{
    // Slot 1 stays unrouted between the two used slots, so the test also shows that a gap does not
    // stop slot 2 from being processed.
    Rig rig(3, 3);
    rig.route(0, 1, 1, 1.0f);
    rig.route(2, 2, 2, 1.0f);
    rig.sourceA = 0.5f;
    rig.sourceB = 0.25f;
    rig.matrix->process(1);
    // The sources and strengths are exact in binary (0.25 * 1.0), so exact comparison works here.
    EXPECT_EQ(rig.targetY, 0.25f);

    rig.matrix->setSlotActive(2, false);   // its target is released at once
    EXPECT_EQ(rig.targetY, 0.0f);
    // Another step proves that the slot is really out of processing: a slot that was still running
    // would write 0.25 back into Y. Slot 0 carries on and holds X at 0.5.
    rig.matrix->process(1);
    EXPECT_EQ(rig.targetY, 0.0f);
    EXPECT_EQ(rig.targetX, 0.5f);

    rig.matrix->mSwitchedOff = true;   // targets keep their values, nothing changes further
    // With the matrix running, X would follow to 0.9, so a value of 0.5 shows that the step was
    // skipped.
    rig.sourceA = 0.9f;
    rig.matrix->process(1);
    EXPECT_EQ(rig.targetX, 0.5f);
}

// The raw strength is stored as given, and the limit of -1 to 1 applies only when it is read
// through getStrengthInForce. NaN reads as 0, so it cannot spread into a target sum.
TEST(CModHandlerTest, StrengthInForceIsClamped)
{
    Rig rig;
    rig.matrix->setSlotStrength(0, 1.5f);
    EXPECT_EQ(rig.matrix->mSlotStrength[0].load(), 1.5f);
    EXPECT_EQ(rig.matrix->getStrengthInForce(0), 1.0f);
    rig.matrix->setSlotStrength(0, -3.0f);
    EXPECT_EQ(rig.matrix->getStrengthInForce(0), -1.0f);
    rig.matrix->setSlotStrength(0, std::nanf(""));
    EXPECT_EQ(rig.matrix->getStrengthInForce(0), 0.0f);
    rig.matrix->setSlotStrength(0, 0.7f);
    rig.matrix->clearMatrix();
    // The loop runs over the full capacity, not just the slots in use, so no old strength can
    // reappear when the matrix grows again.
    for (int i = 0; i < CModHandler::kMaxSlots; ++i) {
        EXPECT_EQ(rig.matrix->getStrengthInForce(i), 0.0f);
    }
}

TEST(CModHandlerTest, SlotStrengthTargetsModulateAnotherSlot)
{
    float lfo = 0.5f, out = 0.0f;
    // Passing true adds a second target group that holds the slot strengths themselves, with one
    // entry per slot counted from 0.
    CModHandler matrix(3, nullptr, true);
    matrix.registerModSource(libFX::createModSourceInfo("L", "L", &lfo, nullptr, -1, nullptr), nullptr);
    matrix.registerModTarget(libFX::createModTarget("O", "O", &out, nullptr, -1, nullptr), nullptr);
    ASSERT_EQ(matrix.getNumTargetGroups(), 2);
    EXPECT_STREQ(matrix.getTargetGroupName(1)->name, "Mod Matrix");
    EXPECT_STREQ(matrix.getTargetGroupItemID(1, 2), "MMX_SLOT_2_STRENGTH");
    // Item 0 of this group is already slot 0's strength. The ordinary group starts with the empty
    // entry, so its first registered target is item 1.
    const int strengthOfSlot0 = matrix.getTargetIndex(1, 0);
    const int sourceIndex = matrix.getSourceIndex(0, 1);
    const int outIndex = matrix.getTargetIndex(0, 1);
    matrix.assignSourceToSlot(0, sourceIndex);
    matrix.assignTargetToSlot(0, outIndex);
    matrix.setSlotStrength(0, 0.2f);
    matrix.assignSourceToSlot(1, sourceIndex);
    matrix.assignTargetToSlot(1, strengthOfSlot0);
    matrix.setSlotStrength(1, 1.0f);
    matrix.process(1);   // slot 1 raises slot 0's strength from the next step on
    EXPECT_NEAR(out, 0.1f, 1e-6f);
    matrix.process(1);
    // The first step uses the base strength: 0.5 * 0.2 = 0.1. Slot 1 then contributes 0.5 * 1.0,
    // which makes slot 0's strength 0.2 + 0.5 = 0.7, and the second step gives 0.5 * 0.7 = 0.35.
    EXPECT_NEAR(out, 0.35f, 1e-6f);
}

TEST(CModHandlerTest, GroupQueriesOutOfRange)
{
    Rig rig;
    EXPECT_EQ(rig.matrix->getNumSourceGroups(), 2);
    EXPECT_STREQ(rig.matrix->getSourceGroupName(1)->name, "Group");
    EXPECT_EQ(rig.matrix->getSourceIndex(1, 0), 2);
    // Bad group or item numbers are answered, not trapped: indices give -1, names give null and
    // counts give 0. Callers must check for null before using a name.
    EXPECT_EQ(rig.matrix->getSourceIndex(5, 0), -1);
    EXPECT_EQ(rig.matrix->getSourceIndex(0, 9), -1);
    EXPECT_EQ(rig.matrix->getSourceGroupItemName(0, 9), nullptr);
    EXPECT_EQ(rig.matrix->getSourceGroupName(-1), nullptr);
    EXPECT_EQ(rig.matrix->getTargetGroupItemCount(7), 0);
    // An unassigned slot gives an empty string and not null, so its name can be shown directly.
    EXPECT_STREQ(rig.matrix->getSlotSourceName(0), "");
    EXPECT_STREQ(rig.matrix->getSourceGroupItemID(0, 0), "empty");
    EXPECT_EQ(libFX::createModTarget("T", "T", nullptr, nullptr, 0, nullptr), nullptr);
}

TEST(CModHandlerTest, RecordRoundTrip)
{
    Rig stored(1, 2);
    stored.route(0, 1, 2, 0.75f);
    stored.route(1, 2, 1, -0.5f);
    stored.matrix->setSlotActive(1, false);
    stored.matrix->setSlotStrength(1, 1.5f);
    const CModHandler::mod_data_chunk_t record = stored.matrix->getDataChunk();
    EXPECT_EQ(record.slotCount, 2);
    EXPECT_EQ(record.enabled, 1);
    // The record names both ends by ID and not by index, so loading looks them up again in the
    // receiving matrix.
    EXPECT_STREQ(record.slots[0].source, "A");
    EXPECT_STREQ(record.slots[0].target, "Y");
    EXPECT_EQ(record.slots[1].state, 0);

    Rig loaded(1, 2);
    loaded.matrix->setDataChunk(&record);
    EXPECT_STREQ(loaded.matrix->getSlotSourceID(0), "A");
    EXPECT_STREQ(loaded.matrix->getSlotTargetID(1), "X");
    EXPECT_EQ(loaded.matrix->mSlotStrength[1].load(), 1.5f);
    EXPECT_EQ(loaded.matrix->getStrengthInForce(1), 1.0f);
    const CModHandler::mod_data_chunk_t again = loaded.matrix->getDataChunk();
    // This compares every byte, including any after the string terminators, so getDataChunk must
    // fill the whole record the same way each time.
    EXPECT_EQ(std::memcmp(&record, &again, sizeof(record)), 0);

    // The slot stored off stays out of processing after the load.
    loaded.sourceA = 1.0f;
    loaded.sourceB = 1.0f;
    loaded.matrix->process(1);
    // Slot 0 gives 1.0 * 0.75. If slot 1 were on, its strength of 1.5, held to 1.0, would put 1.0
    // into X.
    EXPECT_EQ(loaded.targetY, 0.75f);
    EXPECT_EQ(loaded.targetX, 0.0f);
}

TEST(CModHandlerTest, DamagedRecords)
{
    struct Case
    {
        int32_t slotCount;
        int expectedSlots;
    };
    // Counts outside the valid range are pulled to the nearest limit: 0 and -7 to one slot, 45 to
    // the 30 slots there are.
    for (const Case c : {Case{0, 1}, Case{45, 30}, Case{-7, 1}}) {
        SCOPED_TRACE(c.slotCount);
        CModHandler::mod_data_chunk_t record;
        std::memset(&record, 0, sizeof(record));
        record.slotCount = c.slotCount;
        record.enabled = 5;   // any non-zero value is on
        for (auto& slot : record.slots) {
            slot.state = 1;
            std::memset(slot.source, 'A', sizeof(slot.source));   // unterminated: matches nothing
            std::strcpy(slot.target, "X");
            slot.strength = 0.5f;
        }
        // Only the first two bytes change, to "A" and its terminator. The old fill stays behind
        // them and must not affect the lookup.
        std::strcpy(record.slots[0].source, "A");
        Rig rig(1, 1);
        rig.matrix->setDataChunk(&record);
        EXPECT_FALSE(rig.matrix->mSwitchedOff.load());
        EXPECT_STREQ(rig.matrix->getSlotSourceID(0), "A");
        // Slots beyond the first have a target only: they stay in use but never process.
        EXPECT_EQ(rig.matrix->getSlotCount(), c.expectedSlots);
        rig.sourceA = 1.0f;
        rig.matrix->process(1);
        // Only slot 0 has a known source, so X is 1.0 * 0.5 however many other slots also aim at
        // it.
        EXPECT_EQ(rig.targetX, 0.5f);
    }
    Rig rig;
    rig.matrix->setDataChunk(nullptr);   // ignored
    EXPECT_EQ(rig.matrix->getSlotCount(), 1);
}
