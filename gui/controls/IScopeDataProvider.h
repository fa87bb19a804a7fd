// What a scrolling scope reads its data from: layers of minimum/maximum pairs, one per display point.
#pragma once

namespace Meruv {

// The reader (a scope renderer on the main thread) takes the lock without waiting (tryLock), copies
// what it needs with getScopeData and unlocks; a busy lock means it draws its previous copy.
class IScopeDataProvider
{
public:
    // One display point of one layer, in full scale (+-1 at the edges of the scope).
    struct scope_data_point_t
    {
        float min;
        float max;
    };

    virtual int getNumDataLayer() const = 0;
    virtual bool tryLock() = 0;
    virtual void unlock() = 0;
    virtual void lock() = 0;
    // Main thread: the number of display points every layer keeps.
    virtual void setNumDataPoints(int count) = 0;
    // Caller holds the lock: up to count points of the layer, oldest first.
    virtual void getScopeData(int layer, scope_data_point_t* out, int count) = 0;
    virtual ~IScopeDataProvider() = default;
};

}   // namespace Meruv
