// Internal: starting a joinable POSIX thread with a priority offset.
#pragma once

#include "ThreadFunctions.h"

#include <pthread.h>

namespace Core::Threads {

// Applies the offset only where the scheduling policy has room for it; true when started.
bool startThread(pthread_t& thread, ThreadStart start, void* argument, int priorityOffset);

}   // namespace Core::Threads
