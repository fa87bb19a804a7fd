// Release of blocks from the aligned allocator of the vector library.
#pragma once

// The allocator keeps the address of the underlying malloc() block in the pointer-sized word
// just before the aligned block; this frees that underlying block. Null is ignored.
void aligned_free(void* block);
