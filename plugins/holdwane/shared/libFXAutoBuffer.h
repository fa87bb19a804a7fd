// An owned, zero-filled heap array with its element count, freed on destruction.
#pragma once

#include "DspMemory.h"

#include <climits>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace libFX {

// Engines and views keep their float, complex and record buffers in these. The block comes from the
// DSP library's aligned allocator (64-byte aligned), so vector routines run on aligned data.
// allocate() and release() run on the main thread or a worker, never on the audio thread; the
// elements may be read and written on any thread the owner allows.
template <typename T> class libFXAutoBuffer
{
    static_assert(std::is_trivially_copyable_v<T>, "the buffer zero-fills and copies its elements as bytes");

public:
    libFXAutoBuffer() = default;
    // Throws std::bad_alloc when the block cannot be made.
    explicit libFXAutoBuffer(long count) { allocate(count); }
    ~libFXAutoBuffer() { release(); }

    libFXAutoBuffer(const libFXAutoBuffer&) = delete;
    libFXAutoBuffer& operator=(const libFXAutoBuffer&) = delete;
    libFXAutoBuffer(libFXAutoBuffer&& other) noexcept
        : mData(std::exchange(other.mData, nullptr)), mCount(std::exchange(other.mCount, 0))
    {}
    libFXAutoBuffer& operator=(libFXAutoBuffer&& other) noexcept
    {
        if (this != &other) {
            release();
            mData = std::exchange(other.mData, nullptr);
            mCount = std::exchange(other.mCount, 0);
        }
        return *this;
    }

    // Frees the old block, then makes count zeroed elements; a count of 0 or less leaves the buffer
    // empty. Throws std::bad_alloc (with the buffer left empty) when the block cannot be made.
    void allocate(long count)
    {
        release();
        if (count <= 0) {
            return;
        }
        if (static_cast<unsigned long>(count) > LONG_MAX / sizeof(T)) {
            throw std::bad_alloc();
        }
        const long bytes = count * static_cast<long>(sizeof(T));
        void* block = DSP::MEMORY::resizeDSPMemory(nullptr, bytes);
        if (!block) {
            throw std::bad_alloc();
        }
        std::memset(block, 0, static_cast<size_t>(bytes));
        mData = static_cast<T*>(block);
        mCount = count;
    }

    // Like allocate, but when the new block cannot be made the buffer keeps its old elements and
    // false is answered instead of an exception.
    bool tryAllocate(long count) noexcept
    {
        try {
            libFXAutoBuffer fresh(count);
            *this = std::move(fresh);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    // Frees the block and clears the pointer and the count.
    void release()
    {
        DSP::MEMORY::freeDSPMemory(mData);
        mData = nullptr;
        mCount = 0;
    }

    // Zeroes every element; any thread the owner allows (no allocation).
    void clear()
    {
        if (mData) {
            std::memset(static_cast<void*>(mData), 0, static_cast<size_t>(mCount) * sizeof(T));
        }
    }

    T* get() const { return mData; }
    long size() const { return mCount; }
    T& operator[](long index) const { return mData[index]; }

private:
    T* mData = nullptr;
    long mCount = 0;
};

}   // namespace libFX
