// The two atomic counter operations behind the toolkit's reference counts.
#pragma once

namespace Tarsis {

// Add or subtract 1 with a full memory barrier and answer the value before the change.
// Safe from any thread.
int AtomicIncrement(volatile int& counter);
int AtomicDecrement(volatile int& counter);

}   // namespace Tarsis
