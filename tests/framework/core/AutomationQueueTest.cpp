// Parameter changes queued with sample offsets and applied inside the block, seen on the signal.
#include "CPassThroughInstance.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tarsis;
using TarsisTest::CPassThroughInstance;

namespace {

// Queues parameter changes with sample offsets and checks where inside a block they take effect. A
// pass-through instance receives an input of ones, so its output shows the gain at each sample,
// and runBlock records both this output and the lengths of the sub-blocks. Changes are queued
// before the block, applied by syncSetParameters as the block is cut, and cleared at its end. The
// last test works on the event list alone and shows how applied and pending entries are told
// apart.
struct BlockResult
{
    std::vector<int> subBlocks;
    std::vector<float> output;   // input is all ones, so this is the gain at each sample
};

// Runs one host block the way the VST 3 adapter does: sub-blocks end at pending events.
BlockResult runBlock(CPassThroughInstance& instance, int blockLength)
{
    std::vector<float> inL(blockLength, 1.0f), inR(blockLength, 1.0f);
    BlockResult result;
    result.output.assign(blockLength, 0.0f);
    std::vector<float> outR(blockLength);
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {result.output.data(), outR.data()};
    AudioBusInformation buses(inputs, 1, outputs, 1, blockLength);
    // Comes before the first sub-block, since it tells the queue the block's length; offsets past
    // the end are moved to the last sample.
    instance.prepareSyncParameterSet(buses.hostTime, blockLength);
    int done = 0;
    while (done < blockLength) {
        int length = blockLength - done;
        // Passed by reference: it goes in as all that remains and comes back shortened when an
        // event is pending. The result must stay above 0, or this loop would not end.
        instance.syncSetParameters(length);
        // Has to follow the call above, so that the instance processes only up to the next cut.
        buses.frames = length;
        instance.processAudio(buses);
        buses.advanceInput(length);
        buses.advanceOutput(length);
        result.subBlocks.push_back(length);
        done += length;
    }
    instance.clearSyncSetEvents();
    return result;
}

// The first sample at which the gain differs from the initial 1.0; -1 when it never does.
int firstChangedSample(const std::vector<float>& output)
{
    for (size_t i = 0; i < output.size(); ++i) {
        // An exact comparison is enough, because an input of 1.0 times a gain of 1.0 is exactly
        // 1.0.
        if (output[i] != 1.0f) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

class AutomationQueueTest : public ::testing::Test
{
protected:
    CPassThroughInstance mInstance{nullptr};
    // Members are initialized in the order they are declared, so mInstance has to stay above the
    // pointers taken from it.
    ParameterProperty* mGain = mInstance.getParameterProperty(TarsisTest::kGain);
    ParameterProperty* mMode = mInstance.getParameterProperty(TarsisTest::kMode);
};

}   // namespace

TEST_F(AutomationQueueTest, EventsAtZeroAndFiveGiveSubBlocksOneFourOneFiftyEight)
{
    EXPECT_FALSE(mInstance.addSyncParameterSetEvent(mMode, 1.0f, 0));   // sync off: caller applies too
    mInstance.addSyncParameterSetEvent(mGain, 0.75f, 5);
    const BlockResult block = runBlock(mInstance, 64);
    // Sample 0 forms its own sub-block for the event at 0, samples 1 to 4 follow, sample 5 stands
    // alone for the event at 5, and 6 to 63 are the remaining 58.
    EXPECT_EQ(block.subBlocks, (std::vector<int>{1, 4, 1, 58}));
    EXPECT_EQ(firstChangedSample(block.output), 5);   // applied before sample 5
    // The gain ranges from 0 to 2, so 0.75 normalised is 1.5.
    EXPECT_FLOAT_EQ(block.output[63], 1.5f);
    EXPECT_FLOAT_EQ(mMode->getCurrentValue(), 1.0f);
    EXPECT_EQ(mInstance.getEventList().getNumEvents(), 0);
}

TEST_F(AutomationQueueTest, SplittingAndTiming)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<float, int>> gainEvents;   // (normalised, offset)
        std::vector<int> subBlocks;
        int firstChanged;
    };
    // An event splits off the one sample it falls on: offset 10 gives 10, 1 and 53. A negative
    // offset is applied without any split, so the block stays whole at 64.
    const std::vector<Case> cases = {
        {"no events", {}, {64}, -1},
        {"later event of the same parameter wins", {{0.25f, 3}, {0.75f, 10}}, {10, 1, 53}, 10},
        {"offset beyond the block lands on its last sample", {{0.75f, 80}}, {63, 1}, 63},
        {"negative offset applies at the start", {{0.75f, -3}}, {64}, 0},
        {"event at the last sample", {{0.75f, 63}}, {63, 1}, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new instance for each case, so the gain starts at 1.0 again and nothing is left in the
        // queue.
        CPassThroughInstance instance(nullptr);
        ParameterProperty* gain = instance.getParameterProperty(TarsisTest::kGain);
        for (const auto& [normalized, offset] : c.gainEvents) {
            instance.addSyncParameterSetEvent(gain, normalized, offset);
        }
        // Two events for the same parameter share one entry, where the later replaces the earlier,
        // even if its offset is larger.
        EXPECT_LE(instance.getEventList().getNumEvents(), 1);
        const BlockResult block = runBlock(instance, 64);
        EXPECT_EQ(block.subBlocks, c.subBlocks);
        EXPECT_EQ(firstChangedSample(block.output), c.firstChanged);
    }
}

TEST_F(AutomationQueueTest, QueuedValueIsDenormalisedAndClampedWhenApplied)
{
    mInstance.addSyncParameterSetEvent(mGain, 1.5f, 0);   // not clamped when queued
    ASSERT_EQ(mInstance.getEventList().getNumEvents(), 1);
    // 1.5 normalised over a range of 0 to 2 gives 3.0, which is above the maximum and stays so
    // while it waits in the queue.
    EXPECT_FLOAT_EQ(mInstance.getEventList().getEvent(0)->plainValue, 3.0f);
    runBlock(mInstance, 8);
    EXPECT_FLOAT_EQ(mGain->getCurrentValue(), 2.0f);   // setValue clamps into the range
    // An event without a parameter is not queued, so the list stays empty after the block has
    // cleared it.
    EXPECT_FALSE(mInstance.addSyncParameterSetEvent(nullptr, 0.5f, 0));
    EXPECT_EQ(mInstance.getEventList().getNumEvents(), 0);
}

TEST_F(AutomationQueueTest, ListenerQueueingDuringApplicationIsSafe)
{
    // A listener that queues another change while the queue applies one: the list may grow
    // under the running pass.
    struct Requeue : ParameterChangeListener
    {
        CPassThroughInstance* instance;
        ParameterProperty* other;
        void parameterChanged(ParameterProperty*) override
        {
            for (int i = 0; i < 200; ++i) {
                instance->addSyncParameterSetEvent(other, 1.0f, 2);
            }
        }
    } listener;
    listener.instance = &mInstance;
    listener.other = mMode;
    mGain->AddListener(&listener, false);
    mInstance.addSyncParameterSetEvent(mGain, 0.75f, 0);
    // Applying the gain at sample 0 calls the listener, which queues the mode for sample 2. That
    // is still ahead in this block, so the mode must have changed when it ends.
    const BlockResult block = runBlock(mInstance, 16);
    EXPECT_EQ(block.subBlocks.front(), 1);
    EXPECT_FLOAT_EQ(mMode->getCurrentValue(), 1.0f);
    // The listener is a local object and the instance outlives it, so it has to be removed before
    // the function ends.
    mGain->ForgetListener(&listener);
}

TEST(ParameterEventListTest, ClearKeepsPendingEventsInOrderUnlessAll)
{
    ParameterEventList list;
    auto* a = reinterpret_cast<ParameterProperty*>(0x10);   // never dereferenced by the list
    auto* b = reinterpret_cast<ParameterProperty*>(0x20);
    auto* c = reinterpret_cast<ParameterProperty*>(0x30);
    list.addEvent({0, 1.0f, 0.1f, a});
    list.addEvent({1, 2.0f, 0.2f, b});
    list.addEvent({2, 3.0f, 0.3f, c});
    // A null parameter marks an entry as done without moving the others, so indexes stay valid
    // during a pass.
    list.getEvent(1)->parameter = nullptr;   // applied
    list.addEvent({9, 4.0f, 0.4f, a});       // replaces a's values in place
    // The entry keeps its place although its offset is now 9, so the list is in order of first
    // queuing and not sorted by offset.
    EXPECT_EQ(list.getEvent(0)->sampleOffset, 9);
    EXPECT_FLOAT_EQ(list.getEvent(0)->plainValue, 4.0f);
    // Only b, marked as applied, is dropped; a and c close up in their old order. Passing true
    // below drops pending entries as well.
    list.clear(false);
    ASSERT_EQ(list.getNumEvents(), 2);
    EXPECT_EQ(list.getEvent(0)->parameter, a);
    EXPECT_EQ(list.getEvent(1)->parameter, c);
    list.clear(true);
    EXPECT_EQ(list.getNumEvents(), 0);
}
