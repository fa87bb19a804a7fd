// An event that one thread sets and another waits for.
#pragma once

namespace Core::Threads {

// Once triggered it stays signalled for every later wait(), unless auto-reset is on, in which
// case each wait() that returns clears the signal again. Both flags live under the event's
// own mutex; trigger() and wait() may be called from any thread.
class ThreadEvent
{
public:
    ThreadEvent();
    virtual ~ThreadEvent();

    ThreadEvent(const ThreadEvent&) = delete;
    ThreadEvent& operator=(const ThreadEvent&) = delete;

    void trigger();   // sets the signal and wakes one waiting thread
    void wait();      // returns once the signal is set

    void setAutoReset(bool autoReset);

private:
    struct Block;
    Block* mBlock;
    bool mSignalled = false;
    bool mAutoReset = false;
};

}   // namespace Core::Threads
