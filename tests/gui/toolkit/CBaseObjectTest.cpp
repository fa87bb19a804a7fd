// Reference counting of toolkit objects.
#include "CBaseObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Meruv {
namespace {

// The count lives outside the object, so a test can still read it once the object is gone. The
// referenced int has to outlive the object.
class CountedObject : public CBaseObject
{
public:
    explicit CountedObject(int& destroyed) : mDestroyed(destroyed) {}
    ~CountedObject() override { ++mDestroyed; }

private:
    int& mDestroyed;
};

TEST(CBaseObjectTest, LastForgetDestroysExactlyOnce)
{
    int destroyed = 0;
    CBaseObject* object = new CountedObject(destroyed);
    EXPECT_EQ(object->getNbReference(), 1);
    EXPECT_EQ(object->remember(), 1);   // the count before
    EXPECT_EQ(object->remember(), 2);
    object->forget();
    object->forget();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(object->getNbReference(), 1);
    object->forget();   // the creator's own reference
    EXPECT_EQ(destroyed, 1);
}

TEST(CBaseObjectTest, ConcurrentReferencesFreeOnce)
{
    int destroyed = 0;
    CBaseObject* object = new CountedObject(destroyed);
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    // All 80000 extra references are taken before a thread starts, so the count begins at 80001
    // and the 4 x 20000 concurrent releases bring it back to exactly 1. A lost decrement would
    // leave it higher, and one too many would destroy the object early.
    for (int i = 0; i < kThreads * kRounds; ++i)
        object->remember();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([object] {
            for (int i = 0; i < kRounds; ++i)
                object->forget();
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(object->getNbReference(), 1);
    object->forget();
    EXPECT_EQ(destroyed, 1);
}

TEST(CBaseObjectTest, DefaultNotifyAnswersZeroAndCopiesStartAtOne)
{
    int destroyed = 0;
    CountedObject object(destroyed);
    // Raises the source's count to 2, so a copy that took the count along would not report 1. Both
    // objects live on the stack and must not be released down to zero.
    object.remember();
    EXPECT_EQ(object.notify(nullptr, "anything"), 0);
    CBaseObject copy(object);
    EXPECT_EQ(copy.getNbReference(), 1);
}

}   // namespace
}   // namespace Meruv
