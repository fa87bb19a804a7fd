// The engine's event mailbox: order, a full mailbox, and many senders at once.
#include "HoldwaneEventMailbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using Mailbox = libFX::HoldwaneEventMailbox<int, 4>;

// Six posts go into four slots each round, so 0 to 3 are accepted and 4 and 5 refused. Draining
// between rounds makes room again, and three rounds leave 3 x 2 = 6 drops.
TEST(HoldwaneEventMailboxTest, MessagesComeOutInOrderAndAFullMailboxDrops)
{
    Mailbox mailbox;
    int message = 0;
    EXPECT_FALSE(mailbox.take(message));
    for (int round = 0; round < 3; ++round) {   // the ring wraps
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(mailbox.post(i), i < 4);
        }
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(mailbox.take(message));
            EXPECT_EQ(message, i);
        }
        EXPECT_FALSE(mailbox.take(message));
    }
    EXPECT_EQ(mailbox.getDroppedCount(), 6);
}

TEST(HoldwaneEventMailboxTest, ManySendersLoseNothingUncounted)
{
    libFX::HoldwaneEventMailbox<int, 32> mailbox;
    constexpr int kSenders = 4;
    constexpr int kEach = 20000;
    std::atomic<bool> sending{true};
    std::vector<int> lastFrom(kSenders, -1);
    long received = 0;
    bool inOrder = true;
    std::thread receiver([&] {
        int message = 0;
        for (;;) {
            // The flag is read before the take. Read after an empty take, it could miss a message
            // posted in between and end the loop with that message uncounted.
            const bool wasSending = sending.load();
            if (mailbox.take(message)) {
                const int sender = message / kEach;
                // Message 40005 is number 5 of sender 2. The test asks for a larger number, not
                // the next one, because drops leave gaps; starting at -1 lets number 0 pass.
                inOrder = inOrder && message % kEach > lastFrom[sender];
                lastFrom[sender] = message % kEach;
                ++received;
            } else if (!wasSending) {
                break;
            }
        }
    });
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        senders.emplace_back([&mailbox, s] {
            for (int i = 0; i < kEach; ++i) {
                mailbox.post(s * kEach + i);
            }
        });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    // Cleared only after all senders have joined, so an empty mailbox is then final.
    sending = false;
    receiver.join();
    EXPECT_EQ(received + mailbox.getDroppedCount(), kSenders * kEach);
    EXPECT_TRUE(inOrder);   // each sender's messages keep their order
}
