// Counts the C allocator's calls made on one thread, for tests that check an audio path allocates
// nothing. A program linking test_allocation_counter has malloc and its kin replaced by counting
// wrappers, so it is built without sanitisers, which own those entry points.
#pragma once

// Counts the allocations made on the constructing thread while it lives.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    int allocations() const;
};
