// Aligned float buffers and plain byte blocks of the DSP library.
//
// All blocks come from the vector library's aligned allocator (64-byte aligned; the word before a
// block holds the underlying allocation), so vector routines run on aligned data and any aligned
// free of the framework can release them. Allocation is for the main thread or a worker, never the
// audio thread; clearBuffer may run anywhere.
#pragma once

namespace DSP {
namespace MEMORY {

// A new zeroed buffer of n floats; null when n is not positive, exceeds what the vector library
// counts (2^31 - 1) or the heap is exhausted.
float* getEmptyBufferFloat(long n);

// Replaces the buffer held in p by a new zeroed one of n floats (null when n is not positive), then
// frees the old one. Returns the new buffer.
float* getEmptyBufferFloat(float*& p, long n);

// Frees a buffer from getEmptyBufferFloat; null is ignored.
void freeBuffer(float* p);

// Zeroes n floats; nothing for a null buffer or n <= 0.
void clearBuffer(float* p, long n);

// Frees the byte block p (if not null) and returns a new block of size bytes (null when size is not
// positive). The contents are not kept and the new block is not initialised.
void* resizeDSPMemory(void* p, long size);

// Frees a block from resizeDSPMemory; null is ignored.
void freeDSPMemory(void* p);

}   // namespace MEMORY
}   // namespace DSP
