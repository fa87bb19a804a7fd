// Counts the heap allocations of the Holdwane test program and can make large ones fail.
#pragma once

#include <cstddef>

namespace HoldwaneTest {

// While a counter lives, every operator new of this program is counted.
class CAllocationCounter
{
public:
    CAllocationCounter();
    ~CAllocationCounter();
    int count() const;
};

// While it lives, every operator new of more than bytes throws std::bad_alloc, as an exhausted heap.
class CLargeAllocationFailure
{
public:
    explicit CLargeAllocationFailure(size_t bytes);
    ~CLargeAllocationFailure();
};

}   // namespace HoldwaneTest
