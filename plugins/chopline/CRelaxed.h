// A value that several threads read and write whole, without ordering between values.
#pragma once

#include <atomic>

namespace Chopline {

// Each load and store is one relaxed atomic access: a reader sees the old or the new value, never
// a torn one, and nothing orders it against other values. For settings and pattern fields that
// the main thread writes and the audio thread reads (or the other way round) without a lock.
template <typename T> class CRelaxed
{
public:
    constexpr CRelaxed(T value = T()) : mValue(value) {}
    CRelaxed(const CRelaxed& other) : mValue(other.load()) {}
    CRelaxed& operator=(const CRelaxed& other)
    {
        store(other.load());
        return *this;
    }
    CRelaxed& operator=(T value)
    {
        store(value);
        return *this;
    }
    operator T() const { return load(); }

    T load() const { return mValue.load(std::memory_order_relaxed); }
    void store(T value) { mValue.store(value, std::memory_order_relaxed); }

private:
    static_assert(std::atomic<T>::is_always_lock_free);
    std::atomic<T> mValue;
};

}   // namespace Chopline
